/*
 * Checks that parsing accepts one JSON object whose members are strings, with white space after
 * it, and answers the malformed texts tried here with an empty table.
 */
#include "core/config/i18n/table.h"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::i18n {
namespace {

TEST(Table, ParsesOneObjectOfStrings) {
  const Table t =
      Table::parse("{\"a\": \"\\u00e9\\n{x}\", \"b\": \"\", \"a.b_1\": \"\xE4\xB8\xAD\"} \r\n\t");
  EXPECT_EQ(t.size(), 3u);
  EXPECT_EQ(t.find("a"), "\u00e9\n{x}");
  EXPECT_EQ(t.find("b"), "");
  EXPECT_EQ(t.find("a.b_1"), "\u4E2D");
  EXPECT_EQ(t.find("A"), std::nullopt);
}

TEST(Table, AnyOtherTextGivesAnEmptyTable) {
  // Valid members before a fault are dropped too: `{"a": "x"} x` gives size 0, not 1.
  for (std::string_view text :
       {"", "   ", "[]", "\"a\"", R"({"a": null})", R"({"a": {"b": "c"}})", R"({"a": "x"} x)",
        R"({"a": "x",})", R"({"a": "x")", "\xEF\xBB\xBF{\"a\": \"x\"}"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Table::parse(text).size(), 0u);
  }
}

}  // namespace
}  // namespace tw::i18n
