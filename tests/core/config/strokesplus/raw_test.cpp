/*
 * Feeds JSON texts to the reader of the raw configuration records and compares the resulting
 * fields or the exact error text. Whole documents go through `parsed` and `read_raw`; records
 * below the root go through `read_record`, which reads a single record type on its own. Together
 * the tests fix which keys are optional, which shapes a record may take, what happens to unknown
 * or repeated keys, and which error is reported.
 */
#include "core/config/strokesplus/raw.h"

#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/held.h"
#include "core/base/json/reader.h"
#include "support/expected_matchers.h"

namespace tw::strokesplus {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Optional;
using ::tw::testing::ErrText;
using ::tw::testing::IsOk;
using ::tw::testing::IsOkAnd;

// A text that fails to parse is recorded as a test failure and becomes a null value, so the caller
// carries on without dereferencing an error.
json::Value parsed(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_THAT(v, IsOk()) << text;
  return v ? *v : json::Value();
}

json::Parsed<Raw> read(std::string_view text) {
  return read_raw(parsed(text));
}

// A record below the root, read as the root's lists read their elements.
template <typename T>
json::Parsed<T> read_record(std::string_view text) {
  // The reader gets the canonical form of the parsed value, not the text as the test wrote it.
  return json::read_held<T>(parsed(text).canonical());
}

// A number written with a fraction or an exponent counts as floating point even when it is whole,
// so 2097152.0 and 1e3 are refused as the wrong type. Integers outside the signed range are an
// invalid value instead. A missing key gives 0, but an explicit null is an error.
TEST(Raw, IntegersAreWholeNumbersWithinSigned64Bits) {
  struct Case {
    std::string_view text;
    std::string_view error;  // empty: reads as `value`
    std::int64_t value = 0;
  };
  const Case cases[] = {
      {R"({"StrokeButton": 2097152})", "", 2097152},
      {R"({"StrokeButton": -9223372036854775808})", "", INT64_MIN},
      {R"({})", "", 0},
      {R"({"StrokeButton": 2097152.0})", "invalid type: floating point `2097152.0`, expected i64"},
      {R"({"StrokeButton": 1e3})", "invalid type: floating point `1000.0`, expected i64"},
      {R"({"StrokeButton": 9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"StrokeButton": 18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected i64"},
      {R"({"StrokeButton": -9223372036854775809})",
       "invalid value: integer `-9223372036854775809`, expected i64"},
      {R"({"StrokeButton": "1"})", R"(invalid type: string "1", expected i64)"},
      {R"({"StrokeButton": null})", "invalid type: null, expected i64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto raw = read(c.text);
    // Error rows leave `value` at its default, which is not looked at in that case.
    if (c.error.empty()) {
      EXPECT_THAT(raw, IsOkAnd(Field(&Raw::stroke_button, c.value)));
    } else {
      EXPECT_THAT(raw, ErrText(std::string(c.error)));
    }
  }
}

// An error deep in the tree comes out with the same text as one at the root and carries no path:
// null `Points` inside a gesture reads just like null `Applications`.
TEST(Raw, ListsAndRecordsRefuseNullWhereTheyAreNotOptional) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  const Case cases[] = {
      {R"({"Applications": null})", "invalid type: null, expected a sequence"},
      {R"({"Applications": [null]})", "invalid type: null, expected struct RawApp"},
      {R"({"Applications": {}})", "invalid type: map, expected a sequence"},
      {R"({"Gestures": [{"PointPatterns": [{"Points": null}]}]})",
       "invalid type: null, expected a sequence"},
      {R"({"Applications": [{"FileName": {"Value": null}}]})",
       "invalid type: null, expected a string"},
      {R"({"Applications": [{"Active": 1}]})", "invalid type: integer `1`, expected a boolean"},
      {R"({"Hotkeys": ["Ctrl"]})", R"(invalid type: string "Ctrl", expected struct RawAction)"},
      {R"({"Version": 4})", "invalid type: integer `4`, expected a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(read(c.text), ErrText(std::string(c.error)));
  }
}

// The null keys are recognised ones, so they must leave each record equal to a default-built one
// and must not turn up in `other_settings`.
TEST(Raw, OptionalKeysReadNullAsAbsent) {
  auto raw = read(R"({"GlobalApplication": null, "Gestures": [{"PointPatterns": null,
      "MultiPointPatterns": null}], "MouseHookExclusionZones": null,
      "Hotkeys": [{"Steps": null, "Description": null}]})");
  ASSERT_THAT(raw, IsOk());
  EXPECT_EQ(raw->global_application, std::nullopt);
  EXPECT_EQ(raw->mouse_hook_exclusion_zones, std::nullopt);
  EXPECT_THAT(raw->gestures, ElementsAre(RawGesture{}));
  EXPECT_THAT(raw->hotkeys, ElementsAre(RawAction{}));
  EXPECT_THAT(raw->other_settings, IsEmpty());
}

TEST(Raw, ReportsTheFirstBadMemberInKeyOrderAndFailsWholeOnADeepOne) {
  // "StrokeButton" sorts before "Version", whatever the file's order.
  EXPECT_THAT(read(R"({"Version": 1, "StrokeButton": "x"})"),
              ErrText(R"(invalid type: string "x", expected i64)"));
  // The bad coordinate is in the third point of the second pattern. The valid pattern and points
  // before it are not returned as a partial result.
  EXPECT_THAT(read(R"({"Gestures": [{"PointPatterns": [{"Points": []},
      {"Points": [[1, 2], {"x": 3}, {"X": "4"}]}]}]})"),
              ErrText(R"(invalid type: string "4", expected f64)"));
}

// Coordinates that are left out become 0, so `[3]` reads as (3, 0) and `[]` as the default point.
// When both cases of a key are present, the error names the upper-case one, whichever came first
// in the text.
TEST(Raw, PointsTakeEitherCaseButNotBoth) {
  EXPECT_THAT(read_record<RawPoint>(R"({"x": 1, "y": -2})"), IsOkAnd(RawPoint{1.0, -2.0}));
  EXPECT_THAT(read_record<RawPoint>(R"({"X": 3, "Y": -4.5})"), IsOkAnd(RawPoint{3.0, -4.5}));
  EXPECT_THAT(read_record<RawPoint>("[3]"), IsOkAnd(RawPoint{3.0, 0.0}));
  EXPECT_THAT(read_record<RawPoint>("[]"), IsOkAnd(RawPoint{}));
  EXPECT_THAT(read_record<RawPoint>(R"({"X": 1, "x": 2})"), ErrText("duplicate field `X`"));
  EXPECT_THAT(read_record<RawPoint>(R"({"Y": 1, "y": 2, "X": 0})"), ErrText("duplicate field `Y`"));
  EXPECT_THAT(read_record<RawPoint>("[1, 2, 3]"),
              ErrText("invalid length 3, expected fewer elements in array"));
  EXPECT_THAT(read_record<RawPoint>("7"),
              ErrText("invalid type: integer `7`, expected struct RawPoint"));
}

// The array form holds the value and then the flag. The object form without its flag reads as
// false, and a third array element is refused instead of ignored.
TEST(Raw, MatchesComeAsObjectsOrArrays) {
  auto app = read_record<RawApp>(R"({"FileName": {"Value": "a.exe"},
      "FilePath": ["C:\\a", true], "OwnerClassName": null})");
  ASSERT_THAT(app, IsOk());
  EXPECT_THAT(app->file_name, Optional(RawMatch{"a.exe", false}));
  EXPECT_THAT(app->file_path, Optional(RawMatch{"C:\\a", true}));
  EXPECT_EQ(app->owner_class_name, std::nullopt);
  EXPECT_THAT(read_record<RawApp>(R"({"FileName": ["a.exe", true, 1]})"),
              ErrText("invalid length 3, expected fewer elements in array"));
}

// Keys are case-sensitive: `gestures` is not `Gestures`, so it lands in the map and the real list
// stays empty. Inside an application the unknown `Color` is dropped, and the later of two
// `Description` members wins. The map is ordered by bytes, which puts the capital O before the
// small g.
TEST(Raw, UnlistedKeysGoToTheRootsMapAndAreIgnoredBelowIt) {
  auto raw = read(R"({"gestures": 1, "OnLoadAction": {"Active": true, "Script": "x"},
      "Applications": [{"Description": "one", "Color": {"deep": [1]}, "Description": "two"}]})");
  ASSERT_THAT(raw, IsOk());
  // This has to stop the test on a wrong size, since the next line indexes the first element.
  ASSERT_EQ(raw->applications.size(), 1u);
  EXPECT_EQ(raw->applications[0].description, "two");
  EXPECT_TRUE(raw->gestures.empty());
  EXPECT_THAT(raw->other_settings,
              ElementsAre(std::pair{std::string("OnLoadAction"),
                                    parsed(R"({"Active": true, "Script": "x"})")},
                          std::pair{std::string("gestures"), json::Value(json::Number::u64(1))}));
}

// `MultiPointPatterns` accepts any JSON value, here an object and a plain number. A null inside
// `SavedMacros` stays as an element, and a parameter with no `Value` holds a null value.
TEST(Raw, UninterpretedValuesAreKeptAsTheyStand) {
  auto raw = read(R"({"Gestures": [{"MultiPointPatterns": {"a": 1}}, {"MultiPointPatterns": 5}],
      "SavedMacros": [null, "m"], "Hotkeys": [{"Steps": [{"MethodParameters": [
        {"Name": "n"}, {"Name": "v", "Value": {"k": [1.5, null]}}]}]}]})");
  ASSERT_THAT(raw, IsOk());
  EXPECT_THAT(raw->gestures[0].multi_point_patterns, Optional(parsed(R"({"a": 1})")));
  EXPECT_THAT(raw->gestures[1].multi_point_patterns, Optional(parsed("5")));
  EXPECT_THAT(raw->saved_macros, ElementsAre(json::Value(), json::Value("m")));
  // Both `steps` and `method_parameters` are optionals; the text above supplies them, which the
  // two dereferences depend on.
  const auto& params = *(*raw->hotkeys[0].steps)[0].method_parameters;
  EXPECT_EQ(params[0].value, json::Value());
  EXPECT_EQ(params[1].value, parsed(R"({"k": [1.5, null]})"));
}

// The two keys combine as a logical or, so a false in one never cancels a true in the other, in
// either order. Both are still checked for type.
TEST(Raw, EitherFullScreenKeySetsTheOneField) {
  struct Case {
    std::string_view members;
    bool set;
  };
  const Case cases[] = {
      {R"("IgnoreFullScreen": true)", true},
      {R"("IgnoreFullScreenActions": true)", true},
      {R"("IgnoreFullScreen": true, "IgnoreFullScreenActions": false)", true},
      {R"("IgnoreFullScreen": false, "IgnoreFullScreenActions": true)", true},
      {R"("IgnoreFullScreen": false, "IgnoreFullScreenActions": false)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    EXPECT_THAT(read_record<RawApp>("{" + std::string(c.members) + "}"),
                IsOkAnd(Field(&RawApp::ignore_full_screen, c.set)));
  }
  EXPECT_THAT(read_record<RawApp>(R"({"IgnoreFullScreen": 1})"),
              ErrText("invalid type: integer `1`, expected a boolean"));
  EXPECT_THAT(read_record<RawApp>(R"({"IgnoreFullScreenActions": "yes"})"),
              ErrText(R"(invalid type: string "yes", expected a boolean)"));
}

TEST(Raw, ArrayFormFollowsTheKeyOrderAndDefaultsTheRest) {
  // Description, Active, FileName … with the full-screen key once, at its place.
  auto app = read_record<RawApp>(
      R"(["d", true, null, null, null, null, null, null, null, null, null, null, true, true])");
  ASSERT_THAT(app, IsOk());
  EXPECT_EQ(app->description, "d");
  EXPECT_TRUE(app->active);
  EXPECT_TRUE(app->no_global_actions);
  EXPECT_TRUE(app->ignore_full_screen);
  EXPECT_TRUE(app->actions.empty());
  // Here 2 + 10 + 2 + 2 + 2 = 18 values fill the record, so the nineteenth makes the array too
  // long.
  EXPECT_THAT(read_record<RawApp>(
                  R"(["", false, null, null, null, null, null, null, null, null, null, null,
                      false, false, [], [], 0, 0, "surplus"])"),
              ErrText("invalid length 19, expected fewer elements in array"));
  // Array form works at every level here: the step is an array, and so is the parameter inside it,
  // as name then value.
  EXPECT_THAT(read_record<RawStep>(R"([2, true, null, "Sleep", [["milliseconds", 5]]])"),
              IsOkAnd(RawStep{
                  2, true, std::nullopt, "Sleep",
                  std::vector<RawParam>{{.name = "milliseconds", .value = json::Number::u64(5)}}}));
}

// Unlike the records below it, the root has no array form.
TEST(Raw, RootMustBeAnObject) {
  EXPECT_THAT(read_raw(parsed("[]")), ErrText("invalid type: sequence, expected struct Raw"));
}

}  // namespace
}  // namespace tw::strokesplus
