/*
 * Checks how actions are read from JSON and written back. The tables go through two helpers:
 * action_from parses a text into a json::Value and hands it to read_action, and round_trip adds
 * the compact writer, so one row pins reader and writer together. The messages expected from
 * action_from have no position, while the tests that call json::read expect a line and column at
 * the end. The last test starts from a built action instead of a text and needs the reader to undo
 * the pretty writer exactly.
 */
#include "core/config/config/action_json.h"

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "support/expected_matchers.h"

namespace tw::config {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOkAnd;

// Two stages can fail, the parse and read_action. Both come out as the error of the one result, so
// a caller checks only once.
json::Parsed<Action> action_from(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::unexpected(value.error());
  return read_action(*value);
}

// Reads `text` and writes the action back compact.
std::string round_trip(std::string_view text) {
  auto action = action_from(text);
  // A failed read becomes a text with the prefix "error: ". A row that should have been accepted
  // then shows its message in the comparison, and the empty result is not dereferenced.
  if (!action) return "error: " + action.error().text();
  return json::to_compact(*action);
}

// Each row compares the exact compact text, so member order is checked along with the values.
// Members are written in a fixed order with "type" first, whatever order they came in. Unknown
// members are dropped, and absent ones are filled from defaults or left out, depending on the
// field.
TEST(ActionJson, WritesEveryFieldByItsRule) {
  struct Case {
    std::string_view text;
    std::string_view written;
  };
  // Optional fields follow different rules: a null "browser" is written as null, a null "step" is
  // left out, and a "step" of 0 is written because it is a value. Of two "keys" members the last
  // counts, so "a" then "b" gives "b". An enum may also come as a map with one member, so
  // {"toggle":null} is written back as "toggle". Members inside "params" are sorted at each level,
  // while the array [2,1] keeps its order.
  const Case cases[] = {
      {R"({"type":"key_sequence","keys":"^c"})",
       R"({"type":"key_sequence","keys":"^c","mode":"down_up","secured":false})"},
      {R"({"secured":true,"mode":"up","keys":"a","type":"key_sequence"})",
       R"({"type":"key_sequence","keys":"a","mode":"up","secured":true})"},
      {R"({"type":"key_sequence","keys":"a","keys":"b"})",
       R"({"type":"key_sequence","keys":"b","mode":"down_up","secured":false})"},
      {R"({"type":"key_sequence","keys":"a","mode":{"toggle":null}})",
       R"({"type":"key_sequence","keys":"a","mode":"toggle","secured":false})"},
      {R"({"type":"key_sequence","keys":"a","mode":{"mapping":{}}})",
       R"({"type":"key_sequence","keys":"a","mode":"mapping","secured":false})"},
      {R"({"type":"shell","script":"dir","extra":1})", R"({"type":"shell","script":"dir"})"},
      {R"({"type":"lua","code":"return 1"})", R"({"type":"lua","code":"return 1"})"},
      {R"({"type":"open_url","url_template":"x","browser":null})",
       R"({"type":"open_url","url_template":"x","browser":null})"},
      {R"({"type":"open_url","url_template":"x","browser":"b"})",
       R"({"type":"open_url","url_template":"x","browser":"b"})"},
      {R"({"type":"launch_app","exe":"x"})",
       R"({"type":"launch_app","exe":"x","args":null,"elevate":false,"win_class":null,)"
       R"("win_title":null,"regex":false,"if_running":"activate"})"},
      {R"({"type":"launch_app","exe":"x","activate_by_identity":true,"if_running":"send_keys"})",
       R"({"type":"launch_app","exe":"x","args":null,"elevate":false,"win_class":null,)"
       R"("win_title":null,"regex":false,"if_running":"send_keys","activate_by_identity":true})"},
      {R"({"type":"window_op","op":"toggle_topmost"})",
       R"({"type":"window_op","op":"toggle_topmost","allow_child":false})"},
      {R"({"type":"system_key","key":"k"})", R"({"type":"system_key","key":"k"})"},
      {R"({"type":"system_key","key":"k","step":null})", R"({"type":"system_key","key":"k"})"},
      {R"({"type":"system_key","key":"k","step":0})",
       R"({"type":"system_key","key":"k","step":0})"},
      {R"({"type":"system_key","key":"k","step":4294967295})",
       R"({"type":"system_key","key":"k","step":4294967295})"},
      {R"({"type":"preset","id":"browser.back"})", R"({"type":"preset","id":"browser.back"})"},
      {R"({"type":"preset","id":"browser.back","params":{}})",
       R"({"type":"preset","id":"browser.back"})"},
      {R"({"type":"preset","id":"open.file","params":{"z":{"b":1,"a":[2,1]},"a":1.5}})",
       R"({"type":"preset","id":"open.file","params":{"a":1.5,"z":{"a":[2,1],"b":1}}})"},
      {R"({"type":"menu","columns":0,"items":[]})", R"({"type":"menu","columns":0,"items":[]})"},
  };
  for (const Case& c : cases) {
    // The rows share one expectation, so the trace is what tells which input failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(round_trip(c.text), c.written);
  }
}

// An unknown type or preset id is not an error. The object is held as Unrecognized and written
// back with its members, so reading and saving does not lose them. Names are matched by exact
// case, which is why "Browser.Back" and "Key_Sequence" end up here.
TEST(ActionJson, KeepsUnknownTypesAndPresetsWhole) {
  struct Case {
    std::string_view text;
    std::string_view written;
  };
  // These texts are written with sorted keys, so "type" is no longer first. Numbers may change
  // their form but not their value: 1e3 comes back as 1000.0, and the integer of 30 digits keeps
  // all of them. A repeated member keeps its last value, here 2.
  const Case cases[] = {
      {R"({"type":"preset","id":"no.such","params":{"b":2,"a":1}})",
       R"({"id":"no.such","params":{"a":1,"b":2},"type":"preset"})"},
      {R"({"type":"preset","id":""})", R"({"id":"","type":"preset"})"},
      {R"({"type":"preset","id":"Browser.Back"})", R"({"id":"Browser.Back","type":"preset"})"},
      {R"({"type":"Key_Sequence","keys":"^c"})", R"({"keys":"^c","type":"Key_Sequence"})"},
      {R"({"zeta":{"y":null,"x":true},"type":"future","alpha":[3,1]})",
       R"({"alpha":[3,1],"type":"future","zeta":{"x":true,"y":null}})"},
      {R"({"type":"future","n":1e3,"k":123456789012345678901234567890,"s":"\t"})",
       R"({"k":123456789012345678901234567890,"n":1000.0,"s":"\t","type":"future"})"},
      {R"({"type":"future","a":1,"a":2})", R"({"a":2,"type":"future"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto action = action_from(c.text);
    // A fatal check, because the next line dereferences the result. It ends the test, so the rows
    // after a failing one are not run.
    ASSERT_TRUE(action.has_value()) << action.error().text();
    EXPECT_TRUE(std::holds_alternative<Unrecognized>(*action));
    EXPECT_EQ(round_trip(c.text), c.written);
  }
}

// A string "type" that is unknown is kept whole, but a known type with a bad or missing field is
// refused and does not fall back to Unrecognized. A "type" that is absent or not a string gives
// the same message for objects, arrays, null and plain strings.
TEST(ActionJson, RefusesMalformedActionsWithTheirTexts) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  // Absent and null are told apart: no "keys" is a missing field, a null "keys" is an invalid
  // type. For "step", 4294967296 is one above the largest u32 and so an invalid value, while 1.0
  // is an invalid type although it is a whole number. A null "params" is refused, unlike a null
  // "step".
  const Case cases[] = {
      {R"({"keys":"^c"})", "action.type must be a string"},
      {"{}", "action.type must be a string"},
      {"[]", "action.type must be a string"},
      {R"(["key_sequence","^c"])", "action.type must be a string"},
      {R"({"type":3})", "action.type must be a string"},
      {R"({"type":null})", "action.type must be a string"},
      {"null", "action.type must be a string"},
      {R"("shell")", "action.type must be a string"},
      {R"({"type":"key_sequence"})", "missing field `keys`"},
      {R"({"type":"key_sequence","keys":null})", "invalid type: null, expected a string"},
      {R"({"type":"key_sequence","keys":"a","mode":"press"})",
       "unknown variant `press`, expected one of `down_up`, `mapping`, `toggle`, `down`, `up`"},
      {R"({"type":"key_sequence","keys":"a","mode":null})",
       "invalid type: null, expected string or map"},
      {R"({"type":"key_sequence","keys":"a","mode":{}})",
       "invalid value: map, expected map with a single key"},
      {R"({"type":"key_sequence","keys":"a","mode":{"up":null,"down":null}})",
       "invalid value: map, expected map with a single key"},
      {R"({"type":"key_sequence","keys":"a","mode":{"up":1}})",
       "invalid type: integer `1`, expected unit variant"},
      {R"({"type":"key_sequence","keys":"a","secured":null})",
       "invalid type: null, expected a boolean"},
      {R"({"type":"shell"})", "missing field `script`"},
      {R"({"type":"lua"})", "missing field `code`"},
      {R"({"type":"open_url"})", "missing field `url_template`"},
      {R"({"type":"open_url","url_template":"x","browser":5})",
       "invalid type: integer `5`, expected a string"},
      {R"({"type":"launch_app"})", "missing field `exe`"},
      {R"({"type":"launch_app","exe":"x","if_running":"send_key"})",
       "unknown variant `send_key`, expected one of `activate`, `send_keys`, `run_again`"},
      {R"({"type":"window_op"})", "missing field `op`"},
      {R"({"type":"window_op","op":"maximize"})",
       "unknown variant `maximize`, expected one of `toggle_maximize`, `minimize`, `close`, "
       "`toggle_topmost`"},
      {R"({"type":"system_key"})", "missing field `key`"},
      {R"({"type":"system_key","key":"k","step":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"type":"system_key","key":"k","step":4294967296})",
       "invalid value: integer `4294967296`, expected u32"},
      {R"({"type":"system_key","key":"k","step":1.0})",
       "invalid type: floating point `1.0`, expected u32"},
      {R"({"type":"preset"})", "missing field `id`"},
      {R"({"type":"preset","id":3})", "invalid type: integer `3`, expected a string"},
      {R"({"type":"preset","id":"browser.back","params":null})",
       "invalid type: null, expected a map"},
      {R"({"type":"menu","items":[]})", "missing field `columns`"},
      {R"({"type":"menu","columns":1})", "missing field `items`"},
      {R"({"type":"menu","columns":-1,"items":[]})", "invalid value: integer `-1`, expected u32"},
      {R"({"type":"menu","columns":1,"items":null})", "invalid type: null, expected a sequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(action_from(c.text), ErrText(std::string(c.message)));
  }
}

// The position in the message is the end of the action, not the member at fault, so the expected
// columns depend on the exact spacing of these texts.
TEST(ActionJson, PlacesAnErrorAfterTheWholeAction) {
  // Column 24 is the brace that closes the action: "[{" takes columns 1 and 2, "type" with its
  // quotes and colon 3 to 9, and the quoted value 10 to 23.
  EXPECT_THAT(json::read<std::vector<Action>>(R"([{"type":"key_sequence"}])"),
              ErrText("missing field `keys` at line 1 column 24"));
  EXPECT_THAT(json::read<Action>("{\"type\":\"menu\",\"columns\":1,\"items\":[\n"
                                 "  {\"label\":\"x\",\"action\":{\"type\":\"lua\"}}\n"
                                 "]}"),
              ErrText("missing field `code` at line 3 column 2"));
  // Two leading spaces put the closing bracket of "[1]" in column 5. The spaces after it do not
  // move the error.
  EXPECT_THAT(json::read<Action>(R"(  [1]  )"),
              ErrText("action.type must be a string at line 1 column 5"));
}

TEST(ActionJson, ReadsItsOwnPrettyOutputBack) {
  // Many members are set away from their defaults, so one lost by the writer or the reader would
  // break the equality below. The braces fill members by position, so reordering the members of
  // these types changes what is built here.
  const Action action =
      Menu{2,
           {MenuItem{"Copy", KeySequence{"^c", KeySequenceMode::kDown, true}},
            MenuItem{"Go", OpenUrl{"https://x", std::nullopt}},
            MenuItem{"Run", LaunchApp{"a.exe", "-v", true, "C", std::nullopt, true,
                                      IfRunning::kRunAgain, true}},
            MenuItem{"Win", WindowOp{WindowOpKind::kClose, true}},
            MenuItem{"Vol", SystemKey{"VOLUME_UP", 5u}},
            MenuItem{"Sub", Menu{0, {MenuItem{"Sheet", Preset{"tracewhirl.cheatsheet", {}}}}}}}};
  const std::string pretty = json::to_pretty(action);
  EXPECT_THAT(json::read<Action>(pretty), IsOkAnd(action));
  // The round trip alone would pass with other whitespace too. This line pins the layout: two
  // spaces of indent for each level and one member per line.
  EXPECT_TRUE(pretty.starts_with("{\n  \"type\": \"menu\",\n  \"columns\": 2,\n  \"items\": [\n"));
}

}  // namespace
}  // namespace tw::config
