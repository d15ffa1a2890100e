#include "settings/ipc/action_exchange.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "support/expected_matchers.h"

namespace tw::settings {
namespace {

using ::testing::Eq;
using ::tw::testing::ErrText;

json::Value tree(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value();
}

std::string action_round_trip(std::string_view text) {
  auto action = read_action_slot(tree(text));
  if (!action) return "error: " + action.error().message();
  std::string out;
  write_action_slot(*action, out);
  return out;
}

std::string step_round_trip(std::string_view text) {
  auto step = read_step(tree(text));
  if (!step) return "error: " + step.error().message();
  std::string out;
  write_step(*step, out);
  return out;
}

struct Case {
  std::string_view in;
  std::string_view out;
};

TEST(ActionExchange, WritesKnownActionsWithTheirDefaultsAndOmissions) {
  const Case cases[] = {
      {R"({"type":"key_sequence","keys":"a"})",
       R"({"type":"key_sequence","keys":"a","mode":"down_up","secured":false})"},
      // A repeated key keeps its last value; an unknown member is dropped.
      {R"({"keys":"a","type":"key_sequence","keys":"b","extra":[1]})",
       R"({"type":"key_sequence","keys":"b","mode":"down_up","secured":false})"},
      {R"({"type":"open_url","url_template":"https://x"})",
       R"({"type":"open_url","url_template":"https://x","browser":null})"},
      {R"({"type":"system_key","key":"PLAY_PAUSE","step":null})",
       R"({"type":"system_key","key":"PLAY_PAUSE"})"},
      {R"({"type":"system_key","key":"VOLUME_UP","step":5})",
       R"({"type":"system_key","key":"VOLUME_UP","step":5})"},
      {R"({"type":"launch_app","exe":"a.exe"})",
       R"({"type":"launch_app","exe":"a.exe","args":null,"elevate":false,"win_class":null,)"
       R"("win_title":null,"regex":false,"if_running":"activate"})"},
      {R"({"type":"launch_app","exe":"a.exe","activate_by_identity":true,"if_running":"run_again"})",
       R"({"type":"launch_app","exe":"a.exe","args":null,"elevate":false,"win_class":null,)"
       R"("win_title":null,"regex":false,"if_running":"run_again","activate_by_identity":true})"},
      {R"({"type":"preset","id":"window.minimize","params":{}})",
       R"({"type":"preset","id":"window.minimize"})"},
      {R"({"type":"window_op","op":{"close":null}})",
       R"({"type":"window_op","op":"close","allow_child":false})"},
      {R"({"type":"menu","columns":0,"items":[]})", R"({"type":"menu","columns":0,"items":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(action_round_trip(c.in), c.out);
  }
}

TEST(ActionExchange, HoldsUnknownTypesAndPresetsVerbatimInKeyOrder) {
  const Case cases[] = {
      {R"({"type":"teleport","b":2,"a":1})", R"({"a":1,"b":2,"type":"teleport"})"},
      {R"({"type":"menu","columns":2,"items":[{"action":{"type":"teleport","b":2,"a":1},"label":"x"},)"
       R"(["y",{"type":"lua","code":"c"}]]})",
       R"({"type":"menu","columns":2,"items":[{"label":"x","action":{"a":1,"b":2,"type":"teleport"}},)"
       R"({"label":"y","action":{"type":"lua","code":"c"}}]})"},
      // Every member kept, nested objects sorted too, each number in its kind.
      {R"({"type":"preset","id":"no.such","params":{"z":1.0,"a":7,"n":{"y":-1,"x":18446744073709551615}},)"
       R"("w":123456789012345678901234567890,"v":1e3})",
       R"({"id":"no.such","params":{"a":7,"n":{"x":18446744073709551615,"y":-1},"z":1.0},)"
       R"("type":"preset","v":1000.0,"w":123456789012345678901234567890})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(action_round_trip(c.in), c.out);
  }
}

TEST(ActionExchange, FailsWithTheReaderMessage) {
  const Case cases[] = {
      {R"({"type":"preset"})", "missing field `id`"},
      {R"({"type":"preset","id":5})", "invalid type: integer `5`, expected a string"},
      {R"({"type":"window_op","op":"maximize"})",
       "unknown variant `maximize`, expected one of `toggle_maximize`, `minimize`, `close`, "
       "`toggle_topmost`"},
      {R"({"type":"key_sequence","keys":"a","mode":"hold"})",
       "unknown variant `hold`, expected one of `down_up`, `mapping`, `toggle`, `down`, `up`"},
      {R"({"type":"menu","items":[]})", "missing field `columns`"},
      {R"({"type":"menu","columns":-1,"items":[]})", "invalid value: integer `-1`, expected u32"},
      {R"({"type":"menu","columns":4294967296,"items":[]})",
       "invalid value: integer `4294967296`, expected u32"},
      {R"({"type":"menu","columns":1.0,"items":[]})",
       "invalid type: floating point `1.0`, expected u32"},
      {R"({"type":"key_sequence","keys":"a","secured":null})",
       "invalid type: unit value, expected a boolean"},
      {R"({"type":"key_sequence","keys":null})", "invalid type: unit value, expected a string"},
      {R"({"type":"key_sequence","keys":"a","mode":null})",
       "invalid type: unit value, expected string or map"},
      {R"({"type":"menu","columns":1,"items":{}})", "invalid type: map, expected a sequence"},
      {R"({"type":"preset","id":"window.minimize","params":[]})",
       "invalid type: sequence, expected a map"},
      // A fault inside a known menu fails the whole action; it is never held.
      {R"({"type":"menu","columns":1,"items":[{"label":"x","action":{"type":"lua"}}]})",
       "missing field `code`"},
      {R"({"type":"menu","columns":1,"items":[{"label":"x","action":{"type":"lua","code":"c","code":null}}]})",
       "invalid type: unit value, expected a string"},
      {R"({"type":"menu","columns":1,"items":[5]})",
       "invalid type: integer `5`, expected struct MenuItem"},
      {R"({"type":"menu","columns":1,"items":[["x"]]})",
       "invalid length 1, expected struct MenuItem with 2 elements"},
      // Members are read in key order, as canonical() gives them.
      {R"({"type":"key_sequence","secured":null,"keys":5})",
       "invalid type: integer `5`, expected a string"},
      {R"({"keys":"a"})", "action.type must be a string"},
      {R"({"type":3})", "action.type must be a string"},
      {R"({"type":null})", "action.type must be a string"},
      {R"([])", "action.type must be a string"},
      {R"("key_sequence")", "action.type must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(action_round_trip(c.in), "error: " + std::string(c.out));
  }
}

TEST(StepExchange, WritesStepsInTheirOneForm) {
  const Case cases[] = {
      {R"({"type":"trace","dirs":[0,0,10,0]})", R"({"type":"trace","points":[0,0,10,0]})"},
      {R"({"type":"long_press","button":"left"})", R"({"type":"long_press"})"},
      {R"({"type":"press","key":"kb:+65"})", R"({"type":"press","key":"kb:65"})"},
      {R"({"type":"press","key":"kb:007"})", R"({"type":"press","key":"kb:7"})"},
      {R"({"type":"press","key":"wheel:+3"})", R"({"type":"press","key":"wheel:3"})"},
      {R"({"type":"press","key":"wheel:-2147483648"})",
       R"({"type":"press","key":"wheel:-2147483648"})"},
      {R"({"type":"press","key":"mouse:x2"})", R"({"type":"press","key":"mouse:x2"})"},
      {R"({"type":"shape","templates":[[1,-2],[]]})",
       R"({"type":"shape","templates":[[1,-2],[]]})"},
      {R"({"edge":12,"type":"edge"})", R"({"type":"edge","edge":12})"},
      {R"(["wheel",true])", R"({"type":"wheel","horizontal":true})"},
      {R"({"type":"edge","type":"wheel","horizontal":false})",
       R"({"type":"wheel","horizontal":false})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(step_round_trip(c.in), c.out);
  }
}

TEST(StepExchange, FailsWithTheReaderOrPressKeyMessage) {
  const Case cases[] = {
      {R"({"type":"trace","points":[0,0.5]})", "invalid type: floating point `0.5`, expected i32"},
      {R"({"type":"trace","points":[2147483648]})",
       "invalid value: integer `2147483648`, expected i32"},
      {R"({"type":"edge","edge":256})", "invalid value: integer `256`, expected u8"},
      {R"({"type":"wheel","horizontal":null})", "invalid type: unit value, expected a boolean"},
      {R"({"type":"shape","templates":[1]})", "invalid type: integer `1`, expected a sequence"},
      {R"({"type":"press"})", "missing field `key`"},
      {R"({"type":"press","key":"kb:65536"})", "非法 VK 码: 65536"},
      {R"({"type":"press","key":"kb:-1"})", "非法 VK 码: -1"},
      {R"({"type":"press","key":"kb:"})", "非法 VK 码: "},
      {R"({"type":"press","key":"kb: 1"})", "非法 VK 码:  1"},
      {R"({"type":"press","key":"mouse:LEFT"})", "非法鼠标键: LEFT"},
      {R"({"type":"press","key":"wheel:"})", "非法滚轮格数: "},
      {R"({"type":"press","key":"wheel:-"})", "非法滚轮格数: -"},
      {R"({"type":"press","key":"wheel:1:2"})", "非法滚轮格数: 1:2"},
      {R"({"type":"press","key":"wheel:2147483648"})", "非法滚轮格数: 2147483648"},
      {R"({"type":"press","key":"joy:1"})", "非法键类别: joy"},
      {R"({"type":"press","key":"left"})", "非法键标签: left"},
      {R"({"type":"spin"})",
       "unknown variant `spin`, expected one of `press`, `trace`, `shape`, `edge`, `wheel`, "
       "`long_press`"},
      {R"({"points":[]})", "missing field `type`"},
      {R"(null)", "invalid type: unit value, expected internally tagged enum Step"},
      {R"("press")", R"(invalid type: string "press", expected internally tagged enum Step)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(step_round_trip(c.in), "error: " + std::string(c.out));
  }
}

TEST(StepExchange, ReadsAListWholeOrNotAtAll) {
  auto list = read_step_list(tree(R"([{"type":"press","key":"mouse:right"},["trace",[0,50]]])"));
  ASSERT_TRUE(list.has_value()) << list.error().message();
  EXPECT_EQ(list->size(), 2u);

  EXPECT_THAT(read_step_list(tree(R"([{"type":"long_press"},{"type":"spin"}])")),
              ErrText(::testing::StartsWith("unknown variant `spin`")));
  EXPECT_THAT(read_step_list(tree(R"({"type":"long_press"})")),
              ErrText(Eq("invalid type: map, expected a sequence")));
}

// A value nested past the reader's limit, as one built without the text
// reader can be, fails instead of recursing without bound.
TEST(ActionExchange, RefusesValuesNestedPastTheLimit) {
  json::Value deep;
  for (int i = 0; i < 200; ++i) deep = json::Value(json::Value::Array{std::move(deep)});
  json::Value::Object action{{"type", "teleport"}, {"x", std::move(deep)}};
  EXPECT_THAT(read_action_slot(json::Value(std::move(action))),
              ErrText(Eq("recursion limit exceeded")));

  json::Value fits;
  for (int i = 0; i < 126; ++i) fits = json::Value(json::Value::Array{std::move(fits)});
  json::Value::Object held{{"type", "teleport"}, {"x", std::move(fits)}};
  EXPECT_TRUE(read_action_slot(json::Value(std::move(held))).has_value());
}

}  // namespace
}  // namespace tw::settings
