#include "core/shell/stats/stats.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::stats {
namespace {

using ::testing::HasSubstr;
using ::tw::testing::ErrText;
using ::tw::testing::IsOkAnd;

TEST(Stats, ReadsObjectAndArrayForms) {
  struct Case {
    std::string text;
    Stats want;
  };
  const Case cases[] = {
      {"{}", {}},
      {"[]", {}},
      {" \n\t{}\r\n ", {}},
      {R"({"days":{},"version":3})", {}},
      {R"({"days":{"2025-01-02":{"hours":[1,2]}}})", {.days = {{"2025-01-02", {.hours = {1, 2}}}}}},
      // A repeated map key replaces; only record fields may not repeat.
      {R"({"days":{"d":{"hours":[1]},"d":{"apps":{"a":1,"a":4294967295}}}})",
       {.days = {{"d", {.apps = {{"a", 4294967295U}}}}}}},
      {R"({"bindings":{"b1":{"name":"N","scope":"s"},"b2":{"name":"M","name_key":null,"scope":""}}})",
       {.bindings = {{"b1", {"N", std::nullopt, "s"}}, {"b2", {"M", std::nullopt, ""}}}}},
      {R"([{"d":[{"b":3},{},[]]},{"b":["N","k","s"]}])",
       {.days = {{"d", {.bindings = {{"b", 3}}}}}, .bindings = {{"b", {"N", "k", "s"}}}}},
      {R"({"bindings":{"b":["N",null,"s"]}})", {.bindings = {{"b", {"N", std::nullopt, "s"}}}}},
      {R"({"days":{"d":{"bindings":{"\u00e9":1,"\ud83d\ude00":2}}}})",
       {.days = {{"d", {.bindings = {{"\xc3\xa9", 1}, {"\xf0\x9f\x98\x80", 2}}}}}}},
      // Skipped values are exempt from the nesting limit.
      {R"({"x":)" + std::string(5000, '[') + std::string(5000, ']') + "}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_THAT(parse_stats(c.text), IsOkAnd(c.want));
  }
}

TEST(Stats, RefusesDefectsWithPositionedMessages) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"{}x", "trailing characters at line 1 column 3"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"null", "invalid type: null, expected struct Stats at line 1 column 4"},
      {R"({"days":{},"days":{}})", "duplicate field `days` at line 1 column 17"},
      {R"({"days":null})", "invalid type: null, expected a map at line 1 column 12"},
      {R"({"bindings":[]})", "invalid type: sequence, expected a map at line 1 column 12"},
      {R"({"days":{"d":5}})", "invalid type: integer `5`, expected struct Day at line 1 column 14"},
      {R"({"days":{"d":{"hours":null}}})",
       "invalid type: null, expected a sequence at line 1 column 26"},
      {R"({"days":{"d":{"hours":[1.0]}}})",
       "invalid type: floating point `1.0`, expected u32 at line 1 column 26"},
      {R"({"days":{"d":{"hours":[1e2]}}})",
       "invalid type: floating point `100.0`, expected u32 at line 1 column 26"},
      {R"({"days":{"d":{"hours":[-1]}}})",
       "invalid value: integer `-1`, expected u32 at line 1 column 25"},
      {R"({"days":{"d":{"apps":{"a":4294967296}}}})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 36"},
      {R"({"days":{"d":{"apps":{"a":"1"}}}})",
       "invalid type: string \"1\", expected u32 at line 1 column 29"},
      {R"({"days":{"d":{"apps":{},"apps":{}}}})", "duplicate field `apps` at line 1 column 30"},
      {R"({"bindings":{"b":{"name":"n"}}})", "missing field `scope` at line 1 column 29"},
      {R"({"bindings":{"b":{}}})", "missing field `name` at line 1 column 19"},
      {R"({"bindings":{"b":["n"]}})",
       "invalid length 2, expected struct Seen with 3 elements at line 1 column 22"},
      {R"({"bindings":{"b":[]}})",
       "invalid length 0, expected struct Seen with 3 elements at line 1 column 19"},
      {R"({"bindings":{"b":["n",null,"s",1]}})", "trailing characters at line 1 column 32"},
      {R"({"bindings":{"b":{"name":1,"scope":""}}})",
       "invalid type: integer `1`, expected a string at line 1 column 26"},
      {"[{},{},{}]", "trailing characters at line 1 column 8"},
      {"[{},{},]", "trailing comma at line 1 column 8"},
      {"[{},]", "trailing comma at line 1 column 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    EXPECT_THAT(parse_stats(c.text), ErrText(HasSubstr(c.message)));
  }
}

TEST(Stats, WritesOneCompactLineInByteOrder) {
  Stats stats;
  stats.days["2025-01-02"] = {.bindings = {{"b2", 1}, {"b1", 2}},
                              .apps = {{"\xc3\xa9.exe", 1}, {"Z.exe", 2}, {"a.exe", 3}},
                              .hours = {0, 5}};
  stats.days["2025-01-01"] = {};
  stats.bindings["b2"] = {"Two \"q\"", "builtin.binding.two", "s"};
  stats.bindings["b1"] = {"One", std::nullopt, ""};
  const std::string text = stats_to_json(stats);
  EXPECT_EQ(text, R"({"days":{"2025-01-01":{"bindings":{},"apps":{},"hours":[]},)"
                  R"("2025-01-02":{"bindings":{"b1":2,"b2":1},"apps":{"Z.exe":2,"a.exe":3,")"
                  "\xc3\xa9"
                  R"(.exe":1},"hours":[0,5]}},)"
                  R"("bindings":{"b1":{"name":"One","scope":""},)"
                  R"("b2":{"name":"Two \"q\"","name_key":"builtin.binding.two","scope":"s"}}})");
  EXPECT_THAT(parse_stats(text), IsOkAnd(stats));
  EXPECT_EQ(stats_to_json({}), R"({"days":{},"bindings":{}})");
}

}  // namespace
}  // namespace tw::stats
