/*
 * Pins down the text form of UpdateState without touching the disk. One table lists accepted texts
 * with the state they give, another lists refused texts with the exact message, and the last test
 * sends a written state back through the parser. Messages carry a line and column, so a parser
 * change that moves the reported position fails here too.
 */
#include "core/shell/update/update_state.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::update {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOkAnd;

TEST(UpdateState, ReadsObjectAndArrayForms) {
  struct Case {
    const char* text;
    UpdateState want;
  };
  // Absent members and explicit nulls give the same state, while last_check 0 is a value of its
  // own. 18446744073709551615 is the largest 64-bit unsigned number. Arrays fill the members in
  // declaration order and may stop early: [1,"a"] sets last_check and last_notified only.
  const Case cases[] = {
      {"{}", {}},
      {"[]", {}},
      {" \t\r\n{} \n", {}},
      {R"({"last_check":null,"latest":null})", {}},
      {R"({"last_check":0})", {.last_check = 0}},
      {R"({"last_check":18446744073709551615})", {.last_check = 18446744073709551615ULL}},
      {R"({"ignored":"0.5.0","latest":"v0.5.0","last_notified":"0.4.9","last_check":7})",
       {7, "0.4.9", "v0.5.0", "0.5.0"}},
      // Keys of a newer version are skipped with their values, however deep.
      {R"({"channel":{"a":[[[[1]]]]},"latest":"0.4.9","x":null})", {.latest = "0.4.9"}},
      {R"([1,"a"])", {.last_check = 1, .last_notified = "a"}},
      {R"([null,null,"0.4.9",null])", {.latest = "0.4.9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_update_state(c.text), IsOkAnd(c.want));
  }
}

TEST(UpdateState, RefusesWhatIsNotOneState) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Columns count from 1. In {"latest":"a","latest":"b"} the second key ends at column 22, so the
  // duplicate is refused before its value is read. The array with five nulls fails at column 22,
  // where the fifth element starts, because a state has four members.
  const Case cases[] = {
      {"{} x", "trailing characters at line 1 column 4"},
      {"{}{}", "trailing characters at line 1 column 3"},
      {"\"a\"", "invalid type: string \"a\", expected struct UpdateState at line 1 column 3"},
      {R"({"last_check":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 16"},
      {R"({"last_check":1.5})",
       "invalid type: floating point `1.5`, expected u64 at line 1 column 17"},
      {R"({"last_check":"1"})", "invalid type: string \"1\", expected u64 at line 1 column 17"},
      {R"({"latest":"a","latest":"b"})", "duplicate field `latest` at line 1 column 22"},
      {R"({"latest":5})", "invalid type: integer `5`, expected a string at line 1 column 11"},
      {"[null,null,null,null,null]", "trailing characters at line 1 column 22"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_update_state(c.text), ErrText(c.message));
  }
}

TEST(UpdateState, WritesEveryMemberInOrderWithNulls) {
  EXPECT_EQ(update_state_to_json({.latest = "v0.5.0"}),
            R"({"last_check":null,"last_notified":null,"latest":"v0.5.0","ignored":null})");
  // The quote inside ignored has to be escaped on writing and restored on parsing.
  const UpdateState full{1767225600, "0.4.9", "0.5.0", "0.5.\"0"};
  const std::string text = update_state_to_json(full);
  EXPECT_EQ(
      text,
      R"({"last_check":1767225600,"last_notified":"0.4.9","latest":"0.5.0","ignored":"0.5.\"0"})");
  EXPECT_THAT(parse_update_state(text), IsOkAnd(full));
}

}  // namespace
}  // namespace tw::update
