#include "lua/values/log_text.h"

#include <limits>

#include <gtest/gtest.h>

namespace tw::lua {
namespace {

using V = std::vector<LogValue>;
const LogValue kNil = NilValue{};
LogValue str(const char* s) {
  return std::string(s);
}
LogValue integer(std::int64_t i) {
  return i;
}

TEST(FormatLogValues, JoinedAndTemplateModes) {
  struct Case {
    V values;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{str("50%")}, "50%"},
      {{str("a"), integer(1)}, "a"},
      {{str("%d%%"), integer(5)}, "5%"},
      {{str("%x"), integer(1)}, "%x"},
      {{str("%s %s"), str("a")}, "a None"},
      {{str("%f"), 1.5}, "1.500000"},
      {{str("%f"), integer(5)}, "5.000000"},
      {{str("%f"), 3.14159265}, "3.141593"},
      {{str("%f"), str("t")}, "t"},
      {{str("%s"), 2.0}, "2"},
      {{str("%q|%d|%s"), true, kNil, integer(-3)}, "true|nil|-3"},
      {{str("end %"), integer(1)}, "end %"},
      {{str("%s"), OtherValue{"table"}}, "Some(table)"},
      {{OtherValue{"table"}}, "table"},
      {{integer(1), str("x"), true}, "1 x true"},
      {{integer(1), str("%s")}, "1 %s"},
      {{kNil, kNil}, "nil nil"},
      {{0.1, -0.5, 1e21}, "0.1 -0.5 1000000000000000000000"},
      {{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()},
       "NaN inf -inf"},
      {{str("bad \xff byte"), integer(1)}, "bad \xEF\xBF\xBD byte"},
      {{str("\xff")}, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_log_values(c.values), c.text);
  }
}

}  // namespace
}  // namespace tw::lua
