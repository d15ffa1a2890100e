#include "core/action/vars/numbers.h"

#include <gtest/gtest.h>

namespace tw::vars {
namespace {

TEST(VariableAsI32, ReadsSignedDecimalsWithinRange) {
  struct Case {
    std::string_view value;
    std::optional<std::int32_t> want;
  };
  const Case cases[] = {
      {"+5", 5},
      {"-20", -20},
      {"0110", 110},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"5a", std::nullopt},
      {" 5", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Variables vars{{"TW_GESTURE_LEFT", std::string(c.value)}};
    EXPECT_EQ(variable_as_i32(vars, "TW_GESTURE_LEFT"), c.want);
  }
}

TEST(VariableAsI32, MissingAndDifferentlyCasedNamesGiveNone) {
  const Variables vars{{"TW_GESTURE_LEFT", "7"}};
  EXPECT_EQ(variable_as_i32(vars, "TW_GESTURE_TOP"), std::nullopt);
  EXPECT_EQ(variable_as_i32(vars, "tw_gesture_left"), std::nullopt);
}

}  // namespace
}  // namespace tw::vars
