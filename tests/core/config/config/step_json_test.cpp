#include "core/config/config/step_json.h"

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

json::Parsed<Step> step_from(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::unexpected(value.error());
  return read_step(*value);
}

TEST(StepJson, ReadsEveryVariantInBothForms) {
  struct Case {
    std::string_view text;
    Step step;
  };
  const Case cases[] = {
      {R"({"type":"press","key":"mouse:right"})", PressStep{MouseKey{MouseButton::kRight}}},
      {R"({"key":"kb:+017","type":"press"})", PressStep{KeyboardKey{17}}},
      {R"({"type":"trace","points":[0,0,0,50]})", TraceStep{{0, 0, 0, 50}}},
      {R"({"type":"trace","dirs":[0,50,0,0]})", TraceStep{{0, 50, 0, 0}}},
      {R"({"type":"trace","points":[1,2,3]})", TraceStep{{1, 2, 3}}},
      {R"({"type":"shape","templates":[[-1000,1000],[]]})", ShapeStep{{{-1000, 1000}, {}}}},
      {R"({"type":"edge","edge":5})", EdgeStep{5}},
      {R"({"type":"edge","edge":255,"extra":[1,{"x":null}]})", EdgeStep{255}},
      {R"({"type":"wheel","horizontal":true})", WheelStep{true}},
      {R"({"type":"long_press","key":"mouse:left"})", LongPressStep{}},
      {R"(["edge",12])", EdgeStep{12}},
      {R"(["press","wheel:-1"])", PressStep{WheelKey{-1}}},
      {R"(["long_press"])", LongPressStep{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(step_from(c.text), IsOkAnd(c.step));
  }
}

TEST(StepJson, RefusesMalformedStepsWithTheRecordTexts) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {R"("press")", R"(invalid type: string "press", expected internally tagged enum Step)"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Step"},
      {"null", "invalid type: null, expected internally tagged enum Step"},
      {R"({"key":"kb:1"})", "missing field `type`"},
      {R"({"type":"press","type":"press","key":"kb:1"})", "duplicate field `type`"},
      {R"({"type":3,"key":"kb:1"})", "invalid type: integer `3`, expected variant identifier"},
      {R"({"type":"Press","key":"kb:1"})",
       "unknown variant `Press`, expected one of `press`, `trace`, `shape`, `edge`, `wheel`, "
       "`long_press`"},
      {R"({"type":"press"})", "missing field `key`"},
      {R"({"type":"press","key":"kb:1","key":"kb:2"})", "duplicate field `key`"},
      {R"({"type":"press","key":17})", "invalid type: integer `17`, expected a string"},
      {R"({"type":"press","key":"kb:65536"})", "非法 VK 码: 65536"},
      {R"({"type":"press","key":"mouse:left:x"})", "非法鼠标键: left:x"},
      {R"({"type":"trace"})", "missing field `points`"},
      {R"({"type":"trace","dir":[]})", "missing field `points`"},
      {R"({"type":"trace","points":[],"dirs":[]})", "duplicate field `points`"},
      {R"({"type":"trace","points":[1.5]})", "invalid type: floating point `1.5`, expected i32"},
      {R"({"type":"trace","points":[2147483648]})",
       "invalid value: integer `2147483648`, expected i32"},
      {R"({"type":"trace","points":null})", "invalid type: null, expected a sequence"},
      {R"({"type":"shape","templates":[[1,null]]})", "invalid type: null, expected i32"},
      {R"({"type":"edge","edge":-1})", "invalid value: integer `-1`, expected u8"},
      {R"({"type":"edge","edge":300})", "invalid value: integer `300`, expected u8"},
      {R"({"type":"edge","edge":1.0})", "invalid type: floating point `1.0`, expected u8"},
      {R"({"type":"wheel","horizontal":null})", "invalid type: null, expected a boolean"},
      {R"({"type":"wheel"})", "missing field `horizontal`"},
      {"[]", "missing field `type`"},
      {R"(["edge"])", "invalid length 0, expected struct variant Step::Edge with 1 element"},
      {R"(["press"])", "invalid length 0, expected struct variant Step::Press with 1 element"},
      {R"(["edge",1,2])", "invalid length 2, expected 1 element in sequence"},
      {R"(["long_press",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"([1,2])", "invalid type: integer `1`, expected variant identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(step_from(c.text), ErrText(std::string(c.message)));
  }
}

TEST(StepJson, PlacesAnErrorAfterTheWholeStep) {
  // The step's closing brace is at column 36.
  EXPECT_THAT(json::read<std::vector<Step>>(R"([{"type":"press","key":"kb:x","a":1}])"),
              ErrText("非法 VK 码: x at line 1 column 36"));
}

// The compact text seeds binding ids: these bytes must never change.
TEST(StepJson, CompactFormIsFrozen) {
  struct Case {
    Step step;
    std::string_view text;
  };
  const Case cases[] = {
      {PressStep{MouseKey{MouseButton::kRight}}, R"({"type":"press","key":"mouse:right"})"},
      {PressStep{KeyboardKey{17}}, R"({"type":"press","key":"kb:17"})"},
      {PressStep{WheelKey{-1}}, R"({"type":"press","key":"wheel:-1"})"},
      {TraceStep{{0, 0, 50, 0, 50, 50}}, R"({"type":"trace","points":[0,0,50,0,50,50]})"},
      {TraceStep{}, R"({"type":"trace","points":[]})"},
      {ShapeStep{{{-500, -1000}, {3}}}, R"({"type":"shape","templates":[[-500,-1000],[3]]})"},
      {EdgeStep{9}, R"({"type":"edge","edge":9})"},
      {WheelStep{false}, R"({"type":"wheel","horizontal":false})"},
      {LongPressStep{}, R"({"type":"long_press"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(json::to_compact(c.step), c.text);
  }
  const std::vector<Step> pattern = {PressStep{MouseKey{MouseButton::kRight}},
                                     TraceStep{{0, 0, 0, 50}}};
  EXPECT_EQ(pattern_compact_text(pattern),
            R"([{"type":"press","key":"mouse:right"},{"type":"trace","points":[0,0,0,50]}])");
}

TEST(StepJson, RewritesOlderSpellingsInTheCanonicalForm) {
  struct Case {
    std::string_view text;
    std::string_view compact;
  };
  const Case cases[] = {
      {R"({"type":"trace","dirs":[0,50,0,0]})", R"({"type":"trace","points":[0,50,0,0]})"},
      {R"({"type":"press","key":"wheel:+2"})", R"({"type":"press","key":"wheel:2"})"},
      {R"({"type":"long_press","key":"mouse:left"})", R"({"type":"long_press"})"},
      {R"(["edge",12])", R"({"type":"edge","edge":12})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto step = step_from(c.text);
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(json::to_compact(*step), c.compact);
  }
}

TEST(StepJson, PrettyFormPutsEachElementOnItsOwnLine) {
  const std::vector<Step> pattern = {PressStep{MouseKey{MouseButton::kRight}}, TraceStep{{0, 50}},
                                     LongPressStep{}};
  EXPECT_EQ(json::to_pretty(pattern),
            "[\n"
            "  {\n"
            "    \"type\": \"press\",\n"
            "    \"key\": \"mouse:right\"\n"
            "  },\n"
            "  {\n"
            "    \"type\": \"trace\",\n"
            "    \"points\": [\n"
            "      0,\n"
            "      50\n"
            "    ]\n"
            "  },\n"
            "  {\n"
            "    \"type\": \"long_press\"\n"
            "  }\n"
            "]");
  EXPECT_THAT(json::read<std::vector<Step>>(json::to_pretty(pattern)), IsOkAnd(pattern));
}

}  // namespace
}  // namespace tw::config
