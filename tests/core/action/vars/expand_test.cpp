#include "core/action/vars/expand.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace tw::vars {
namespace {

TEST(ExpandVariables, ReplacesKnownReferencesOnly) {
  const Variables vars = {
      {"NAME", "World"}, {"TW_PID", "42"}, {"X", "%NAME%"}, {"", "empty"}, {"名", "ok"}};
  struct Case {
    std::string_view text;
    std::string_view out;
  };
  const Case cases[] = {
      {"Hello %NAME%!", "Hello World!"},
      {"Hello %OTHER%!", "Hello %OTHER%!"},
      {"50% off %TW_PID%", "50% off 42"},
      {"%X%", "%NAME%"},  // inserted values are not scanned again
      {"%", "%"},
      {"100%", "100%"},
      {"%%", "empty"},  // no escape: an empty name like any other
      {"a%%%NAME%", "aemptyWorld"},
      {"%名% %NAME%%NAME%", "ok WorldWorld"},
      {"%name%", "%name%"},  // names are case-sensitive
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(expand_variables(c.text, vars), c.out);
  }
  EXPECT_EQ(expand_variables("50% off %TW_PID%", {}), "50% off %TW_PID%");
}

TEST(ExpandVariables, TransformSeesOnlyInsertedValues) {
  const Variables vars = {{"A", "x&y"}, {"B", "2"}};
  std::vector<std::string> befores;
  const ValueTransform bracket = [&](std::string_view value, std::string_view before) {
    befores.emplace_back(before);
    return fmt::format("[{}]", value);
  };
  EXPECT_EQ(expand_variables("& %A% & \"%B%\" %C%", vars, bracket), "& [x&y] & \"[2]\" %C%");
  EXPECT_EQ(befores, (std::vector<std::string>{"& ", "& %A% & \""}));
}

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  EXPECT_EQ(percent_encode("a b&c"), "a%20b%26c");
  EXPECT_EQ(percent_encode("~._-AZaz09"), "~._-AZaz09");
  EXPECT_EQ(percent_encode("a/b?%+"), "a%2Fb%3F%25%2B");
  EXPECT_EQ(percent_encode("é"), "%C3%A9");
  EXPECT_EQ(percent_encode(std::string_view("\0\xFF", 2)), "%00%FF");
}

TEST(ExpandUrlTemplate, EncodesTheSelectionOrOpensAnAddress) {
  struct Case {
    std::string_view url_template;
    std::string_view selected;
    std::string_view out;
  };
  const Case cases[] = {
      {"%TW_SELECTED_TEXT%", "  www.x.com ", "https://www.x.com"},
      {" %TW_SELECTED_TEXT%\t", "\u3000https://x.org/a?b=1\n", "https://x.org/a?b=1"},
      {"%TW_SELECTED_TEXT%", "http://x/%41", "http://x/%41"},
      {"%TW_SELECTED_TEXT%", "hello world", "hello%20world"},
      {"%TW_SELECTED_TEXT%", "HTTP://x", "HTTP%3A%2F%2Fx"},  // prefixes are case-sensitive
      {"%TW_SELECTED_TEXT%", " Www.x", "%20Www.x"},
      {"https://s.example/?q=%TW_SELECTED_TEXT%", "a/b", "https://s.example/?q=a%2Fb"},
      {"https://s/?q=%TW_SELECTED_TEXT%", "www.x.com", "https://s/?q=www.x.com"},
      {"?q=%TW_SELECTED_TEXT%&pid=%TW_PID%&r=%TW_SELECTED_TEXT%", "a b", "?q=a%20b&pid=7&r=a%20b"},
      // The encoded selection is never read as part of a reference.
      {"?q=%TW_%TW_SELECTED_TEXT%%", "PID", "?q=%TW_PID%"},
      {"?q=%TW_SELECTED_TEXT%", "%TW_PID%", "?q=%25TW_PID%25"},
      // Characters no URL holds cannot pass as extra browser arguments.
      {"%TW_SELECTED_TEXT%", "https://x/a b\"c", "https://x/a%20b%22c"},
      {"%TW_SELECTED_TEXT%", "https://x/<a>\\^`{|}\x7F\x01",
       "https://x/%3Ca%3E%5C%5E%60%7B%7C%7D%7F%01"},
      {"%TW_SELECTED_TEXT%", "https://例え.jp/パス", "https://例え.jp/パス"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url_template);
    SCOPED_TRACE(c.selected);
    const Variables vars = {{"TW_SELECTED_TEXT", std::string(c.selected)}, {"TW_PID", "7"}};
    EXPECT_EQ(expand_url_template(c.url_template, vars), c.out);
  }
}

TEST(ExpandUrlTemplate, WithoutSelectionExpandsPlainly) {
  const Variables vars = {{"TW_PID", "7 8"}};
  EXPECT_EQ(expand_url_template("x?p=%TW_PID%&q=%TW_SELECTED_TEXT%", vars),
            "x?p=7 8&q=%TW_SELECTED_TEXT%");
}

}  // namespace
}  // namespace tw::vars
