/*
 * Checks two predicates with tables of inputs: whether a parameter stands for the action's own
 * window, and whether a parameter name matches a wanted one.
 */
#include "core/config/strokesplus/param_tests.h"

#include <string_view>

#include <gtest/gtest.h>

#include "core/base/json/value.h"

namespace tw::strokesplus {
namespace {

// The name matches in any letter case, but the value must be exactly the string
// `_actionVar.Window`. A lower-case v, a trailing space, null or the same string wrapped in an
// array all fail, and so does a perfect match when `built_in` is false.
TEST(ParamTests, PassesActionWindowOnlyForTheBuiltInWindowOfTheAction) {
  struct Case {
    std::string_view name;
    json::Value value;
    bool built_in;
    bool passes;
  };
  const Case cases[] = {
      {"WINDOW", "_actionVar.Window", true, true},
      {"Window", "_actionVar.Window", true, true},
      {"window", "_actionVar.Window", false, false},
      {"window", "_actionvar.window", true, false},
      {"window", "_actionVar.Window ", true, false},
      {"window ", "_actionVar.Window", true, false},
      {"windows", "_actionVar.Window", true, false},
      {"window", json::Value(json::Value::Array{"_actionVar.Window"}), true, false},
      {"window", json::Value(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(passes_action_window(c.name, c.value, c.built_in), c.passes);
  }
}

// Bytes outside ASCII are compared as they are, so the two-byte forms of Ä and ä differ, while the
// x after an identical Ä still folds.
TEST(ParamTests, ParamNameIsFoldsAsciiLettersOnly) {
  struct Case {
    std::string_view wanted;
    std::string_view name;
    bool same;
  };
  const Case cases[] = {
      {"command", "Command", true},     {"command", "COMMAND", true},
      {"command", "commands", false},   {"command", " command", false},
      {"command", "", false},           {"", "", true},
      {"\xC3\x84", "\xC3\xA4", false},  // Ä, ä
      {"\xC3\x84x", "\xC3\x84X", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(param_name_is(c.wanted, c.name), c.same);
  }
}

}  // namespace
}  // namespace tw::strokesplus
