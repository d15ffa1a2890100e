#include "core/action/vars/cmd_literal.h"

#include <gtest/gtest.h>

#include "core/action/vars/expand.h"

namespace tw::vars {
namespace {

TEST(CmdLiteral, EscapesOutsideQuotesAndDropsQuotesInside) {
  struct Case {
    std::string_view value;
    bool inside;
    std::string_view out;
  };
  const Case cases[] = {
      {"a & del x", false, "a ^& del x"},
      {"50%", false, "50^%"},
      {"^&|<>()%!\"", false, "^^^&^|^<^>^(^)^%^!^\""},
      {"line1\r\nline2\n", false, "line1  line2 "},
      {"x\" & y", true, "x & y"},
      {"a&b|c%d%", true, "a&b|c%d%"},
      {"\"\r\n\"", true, "  "},
      {"中文 text", false, "中文 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(cmd_literal(c.value, c.inside), c.out);
  }
}

TEST(CmdLiteral, QuoteStateFollowsTheScriptBeforeTheReference) {
  EXPECT_FALSE(inside_double_quotes("echo "));
  EXPECT_TRUE(inside_double_quotes("echo \""));
  EXPECT_FALSE(inside_double_quotes("echo \"a\" "));
  const Variables vars = {{"TW_SELECTED_TEXT", "a\" & calc & \"b"}};
  const auto literal = [](std::string_view value, std::string_view before) {
    return cmd_literal(value, inside_double_quotes(before));
  };
  EXPECT_EQ(expand_variables("echo \"%TW_SELECTED_TEXT%\" %TW_SELECTED_TEXT%", vars, literal),
            "echo \"a & calc & b\" a^\" ^& calc ^& ^\"b");
}

}  // namespace
}  // namespace tw::vars
