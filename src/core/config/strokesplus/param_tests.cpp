/*
 * Names are compared without ASCII case, the window value exactly.
 */
#include "core/config/strokesplus/param_tests.h"

#include "core/base/text/ascii.h"

namespace tw::strokesplus {

bool param_name_is(std::string_view wanted, std::string_view name) {
  return text::ascii_iequals(name, wanted);
}

bool passes_action_window(std::string_view name, const json::Value& value, bool built_in) {
  // The type is tested first, so as_string() is reached only for strings.
  return param_name_is("window", name) && built_in && value.is_string() &&
         value.as_string() == "_actionVar.Window";
}

}  // namespace tw::strokesplus
