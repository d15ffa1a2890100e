#include "core/config/legacy/legacy_prefs.h"

#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::legacy {
namespace {

using ::testing::Property;
using ::tw::testing::ErrText;
using ::tw::testing::IsErr;
using ::tw::testing::IsOkAnd;

TEST(LegacyPrefs, ReadsEveryFieldByKeyOrPosition) {
  const LegacyPrefs all{
      .start_drag_timeout = 300,
      .show_start_drag_timeout_indicator = false,
      .show_path = true,
      .show_gesture_name = false,
      .show_status_icon = true,
      .path_color_normal = "#FF0000FF",
      .label_color_normal = "#00000030",
      .path_line_width = 3.0,
      .gesture_name_pos = 0.5,
      .skip_version = "1.2.3",
      .fade_out_executed = false,
      .pause_resume_hotkey = "^{F12}",
      .stroke_min_move = 4294967295,
      .label_border_width = -1.5,
      .path_border_width = 2.0,
  };
  EXPECT_THAT(parse_legacy_prefs(R"({
    "StartDragTimeout": 300, "ShowStartDragTimeoutIndicator": false, "ShowPath": true,
    "ShowGestureName": false, "ShowStatusIcon": true, "PathColorNormal": "#FF0000FF",
    "LabelColorNormal": "#00000030", "PathLineWidth": 3, "GestureNamePos": 0.5,
    "SkipVersion": "1.2.3", "FadeOutExecuted": false, "PauseResumeHotkey": "^{F12}",
    "StrokeMinMove": 4294967295, "LabelBorderWidth": -1.5, "PathBorderWidth": 2e0
  })"),
              IsOkAnd(all));
  EXPECT_THAT(parse_legacy_prefs(R"([300, false, true, false, true, "#FF0000FF", "#00000030",
    3, 0.5, "1.2.3", false, "^{F12}", 4294967295, -1.5, 2.0])"),
              IsOkAnd(all));
}

TEST(LegacyPrefs, LeavesFieldsAbsentWhenMissingOrNull) {
  const LegacyPrefs none{};
  for (std::string_view text : {"{}", "[]", R"({"ShowPath":null})", R"([null, null])",
                                R"({"showpath":true,"Unknown":{"a":[1]}})"}) {
    SCOPED_TRACE(text);
    EXPECT_THAT(parse_legacy_prefs(text), IsOkAnd(none));
  }
  EXPECT_THAT(parse_legacy_prefs(R"([5])"),
              IsOkAnd(::testing::Field(&LegacyPrefs::start_drag_timeout, 5u)));
}

TEST(LegacyPrefs, SkipsDeepUnknownValuesAndReadsTheKeysAroundThem) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto prefs =
      parse_legacy_prefs(R"({"ShowPath":false,"Deep":)" + deep + R"(,"ShowGestureName":true})");
  ASSERT_TRUE(prefs.has_value()) << prefs.error().text();
  EXPECT_EQ(prefs->show_path, false);
  EXPECT_EQ(prefs->show_gesture_name, true);
}

TEST(LegacyPrefs, RefusesMalformedFilesWithOneMessage) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {"null", "invalid type: null, expected struct LegacyPrefs"},
      {R"("x")", R"(invalid type: string "x", expected struct LegacyPrefs)"},
      {"   ", "EOF while parsing a value"},
      {R"({"StrokeMinMove":3.0})", "invalid type: floating point `3.0`, expected u32"},
      {R"({"StrokeMinMove":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"StrokeMinMove":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"ShowPath":null,"ShowPath":true})", "duplicate field `ShowPath`"},
      {R"({"ShowPath":1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"PathColorNormal":false})", "invalid type: boolean `false`, expected a string"},
      {R"({"PathLineWidth":"2"})", R"(invalid type: string "2", expected f64)"},
      {R"(["300"])", R"(invalid type: string "300", expected u32)"},
      {"[null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null]",
       "trailing characters"},
      {"{} {}", "trailing characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_legacy_prefs(c.text),
                IsErr(Property(&json::JsonError::message, std::string(c.message))));
  }
  EXPECT_THAT(parse_legacy_prefs("{\n  \"ShowPath\": 1}"),
              ErrText("invalid type: integer `1`, expected a boolean at line 2 column 15"));
}

}  // namespace
}  // namespace tw::legacy
