/*
 * Checks that template filling is a single pass: inserted text is not searched for further
 * placeholders, and a name without an argument stays in the output with its braces.
 */
#include "core/config/i18n/placeholder.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tw::i18n {
namespace {

TEST(Placeholder, FillsNamedPlaceholdersLeftToRight) {
  // The name "path" is given twice and the first value is the one used. The empty name is legal
  // too and fills "{}".
  const std::vector<TextArg> args = {
      {"path", "C:\\a {err}"}, {"err", "denied"}, {"path", "second"}, {"a{b", "AB"}, {"", "E"}};
  struct Case {
    std::string_view tmpl;
    std::string_view want;
  };
  const Case cases[] = {
      {"Failed to read {path}: {err}", "Failed to read C:\\a {err}: denied"},  // not rescanned
      {"{err}{err}", "denieddenied"},
      {"{missing} stays", "{missing} stays"},
      {"x{a{b}y", "xABy"},  // braces do not nest: the name is "a{b"
      {"a{b}", "a{b}"},
      {"tail {path", "tail {path"},             // unclosed: copied
      {"{path} then {", "C:\\a {err} then {"},  // a final lone brace
      {"{ESC} key", "{ESC} key"},
      {"{}", "E"},
      {"}{", "}{"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(fill_placeholders(c.tmpl, args), c.want);
  }
}

TEST(Placeholder, WithoutArgumentsTheTemplateStays) {
  // An empty argument list leaves even a well-formed placeholder as written.
  EXPECT_EQ(fill_placeholders("Unknown location {what}", {}), "Unknown location {what}");
}

}  // namespace
}  // namespace tw::i18n
