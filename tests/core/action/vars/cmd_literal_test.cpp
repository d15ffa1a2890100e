#include "core/action/vars/cmd_literal.h"

#include <gtest/gtest.h>

#include "core/action/vars/expand.h"

namespace tw::vars {
namespace {

TEST(CmdLiteral, NoValueEndsTheCommandOrNamesAVariable) {
  struct Case {
    std::string_view value;
    std::string_view outside;               // delayed expansion off
    std::string_view inside;                // likewise
    const char* outside_delayed = nullptr;  // null when as `outside`
    const char* inside_delayed = nullptr;   // null when as `inside`
  };
  const Case cases[] = {
      {"%PATH%", "^%^PATH^%", "\"^%\"PATH\"^%\""},
      {"a%b", "a^%^b", "a\"^%\"b"},
      {"!x!", "^!x^!", "!x!", "^^^!x^^^!", "^!x^!"},
      {"%%", "^%^%", "\"^%\"\"^%\""},
      {"\"", "^\"", ""},
      {"^", "^^", "^", "^^^^", "^^"},
      {"&|<>", "^&^|^<^>", "&|<>"},
      // A word break after a '%' stays one.
      {"50% off", "50^% off", "50\"^%\" off"},
      {"%!", "^%^!", "\"^%\"!", "^%^^^!", "\"^%\"^!"},
      {"a & del x", "a ^& del x", "a & del x"},
      {"()", "^(^)", "()"},
      {"x\" & y", "x^\" ^& y", "x & y"},
      {"line1\r\nline2\n", "line1  line2 ", "line1  line2 "},
      {"中文 text", "中文 text", "中文 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string_view outside_delayed = c.outside_delayed ? c.outside_delayed : c.outside;
    const std::string_view inside_delayed = c.inside_delayed ? c.inside_delayed : c.inside;
    EXPECT_EQ(cmd_literal(c.value, {}), c.outside);
    EXPECT_EQ(cmd_literal(c.value, {.inside_quotes = true}), c.inside);
    EXPECT_EQ(cmd_literal(c.value, {.delayed_expansion = true}), outside_delayed);
    EXPECT_EQ(cmd_literal(c.value, {.inside_quotes = true, .delayed_expansion = true}),
              inside_delayed);
  }
}

TEST(CmdLiteral, QuoteStateFollowsTheScriptBeforeTheReference) {
  EXPECT_FALSE(inside_double_quotes("echo "));
  EXPECT_TRUE(inside_double_quotes("echo \""));
  EXPECT_FALSE(inside_double_quotes("echo \"a\" "));
  const Variables vars = {{"TW_SELECTED_TEXT", "a\" & calc & \"b%c"}};
  const auto literal = [](std::string_view value, std::string_view before) {
    return cmd_literal(value, {.inside_quotes = inside_double_quotes(before)});
  };
  EXPECT_EQ(expand_variables("echo \"%TW_SELECTED_TEXT%\" %TW_SELECTED_TEXT%", vars, literal),
            "echo \"a & calc & b\"^%\"c\" a^\" ^& calc ^& ^\"b^%^c");
}

}  // namespace
}  // namespace tw::vars
