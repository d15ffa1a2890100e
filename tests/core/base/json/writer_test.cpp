/*
 * Fixes the exact text that the writer produces in its pretty and compact layouts. One shared
 * value goes through both layouts, so the expected strings differ in white space alone. Strings
 * and finite floats are also parsed back, which ties the writer to the reader: what is written
 * must read as the same value.
 */
#include "core/base/json/writer.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "support/expected_matchers.h"

namespace tw::json {
namespace {

using ::tw::testing::IsOkAnd;

// Mixes empty and filled containers, nesting, a string that needs escapes, and a float with a
// whole value, so that each layout test meets these cases in one document.
Value sample() {
  return Value(Value::Object{
      {"name", "a\tb\"c\\"},
      {"empty_object", Value(Value::Object{})},
      {"empty_list", Value(Value::Array{})},
      {"list", Value(Value::Array{Number::u64(1), Value(Value::Array{Number::i64(-2)}), nullptr})},
      {"nested", Value(Value::Object{{"ok", true}, {"x", Number::f64(3.0)}})},
  });
}

TEST(JsonWriter, PrettyLayoutIndentsTwoSpacesPerLevel) {
  EXPECT_EQ(to_pretty(sample()),
            "{\n"
            "  \"name\": \"a\\tb\\\"c\\\\\",\n"
            "  \"empty_object\": {},\n"
            "  \"empty_list\": [],\n"
            "  \"list\": [\n"
            "    1,\n"
            "    [\n"
            "      -2\n"
            "    ],\n"
            "    null\n"
            "  ],\n"
            "  \"nested\": {\n"
            "    \"ok\": true,\n"
            "    \"x\": 3.0\n"
            "  }\n"
            "}");
}

TEST(JsonWriter, CompactLayoutHasNoWhiteSpace) {
  EXPECT_EQ(to_compact(sample()),
            R"({"name":"a\tb\"c\\","empty_object":{},"empty_list":[],"list":[1,[-2],null],)"
            R"("nested":{"ok":true,"x":3.0}})");
  // Empty containers stay on one line in the pretty layout, at the top level as well as nested.
  EXPECT_EQ(to_pretty(Value(Value::Object{})), "{}");
  EXPECT_EQ(to_pretty(Value(Value::Array{})), "[]");
}

TEST(JsonWriter, EscapesOnlyQuotesBackslashesAndControlCharacters) {
  // The NUL is appended separately because building a std::string from a literal stops at the
  // first NUL.
  const std::string text = std::string("\b\f\n\r\t\x01\x1f\x7f /中文é😀\"\\") + '\0';
  std::string written = to_compact(Value(text));
  EXPECT_EQ(written, "\"\\b\\f\\n\\r\\t\\u0001\\u001f\x7f /中文é😀\\\"\\\\\\u0000\"");
  EXPECT_THAT(parse(written), IsOkAnd(Value(text)));
}

TEST(JsonWriter, FloatsUseShortestDigitsWithAFractionOrExponent) {
  struct Case {
    double value;
    std::string text;
  };
  // The rows sit on both sides of each switch in notation: 1e15 is written out in full but 1e16
  // gets an exponent, and 1e-5 is written out but 1e-6 is not.
  const Case cases[] = {
      {3.0, "3.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1e3, "1000.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e16, "1.5e16"},
      {123456789.125, "123456789.125"},
      {0.1, "0.1"},
      {1e-5, "0.00001"},
      {1.25e-5, "0.0000125"},
      {1e-6, "1e-6"},
      {-2.5e-7, "-2.5e-7"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(to_compact(c.value), c.text);
    // Infinity and NaN are written as null, which does not read back as a number.
    if (std::isfinite(c.value)) {
      auto back = parse(c.text);
      ASSERT_TRUE(back.has_value());
      // Since -0.0 == 0.0, this comparison cannot see a lost sign; the text comparison above does.
      EXPECT_EQ(back->as_number().as_f64(), c.value);
    }
  }
}

TEST(JsonWriter, StandardTypesNest) {
  std::vector<std::optional<std::pair<int, std::string>>> v{std::pair{1, std::string("x")},
                                                            std::nullopt};
  EXPECT_EQ(to_compact(v), R"([[1,"x"],null])");
  // A std::map iterates in key order, so "a" is written first although "b" is listed first.
  std::map<std::string, bool> m{{"b", true}, {"a", false}};
  EXPECT_EQ(to_compact(m), R"({"a":false,"b":true})");
}

}  // namespace
}  // namespace tw::json
