#include "core/action/vars/numbers.h"

#include "core/base/text/decimal.h"

namespace tw::vars {

std::optional<std::int32_t> variable_as_i32(const Variables& variables, std::string_view name) {
  const auto it = variables.find(name);
  if (it == variables.end()) return std::nullopt;
  return text::parse_decimal<std::int32_t>(it->second);
}

}  // namespace tw::vars
