/*
 * Checks the two halves of exact pattern handling: building a list of steps from what the user
 * did, and comparing one configured step with one input step. The built pattern starts with the
 * trigger, followed by the later presses, with an empty trace inserted where the stroke was drawn.
 * The comparison refuses strokes, which have to be matched by their geometry elsewhere.
 */
#include "core/gesture/matching/input_pattern.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/config_builders.h"

namespace tw {
namespace {

using config::KeyboardKey;
using config::MouseButton;
using config::StepKey;
using config::WheelKey;
using testing::edge;
using testing::long_press;
using testing::press;
using testing::press_key;
using testing::press_wheel;
using testing::shape;
using testing::trace;
using testing::wheel;

// The position is the number of later presses that came before the stroke. With two presses, 0
// puts it right after the trigger, 1 between them and 2 at the end. A larger value such as 7 also
// lands at the end, and without a stroke the position has no effect.
TEST(InputPattern, PlacesTheStrokeAmongLaterPresses) {
  const std::vector<StepKey> presses = {KeyboardKey{17}, WheelKey{-1}};
  const config::Step right = press(MouseButton::kRight);
  const config::Step stroke = trace({});
  struct Case {
    std::string name;
    bool drawn;
    std::size_t position;
    std::vector<config::Step> expected;
  };
  const std::vector<Case> cases = {
      {"stroke first", true, 0, {right, stroke, press_key(17), press_wheel(-1)}},
      {"stroke between", true, 1, {right, press_key(17), stroke, press_wheel(-1)}},
      {"stroke last", true, 2, {right, press_key(17), press_wheel(-1), stroke}},
      {"position past the presses", true, 7, {right, press_key(17), press_wheel(-1), stroke}},
      {"no stroke", false, 0, {right, press_key(17), press_wheel(-1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        build_input_pattern(config::MouseKey{MouseButton::kRight}, presses, c.drawn, c.position),
        c.expected);
  }
  // The trigger may be a screen edge as well as a button. With no later presses, the stroke
  // directly follows it.
  EXPECT_EQ(build_input_pattern(config::EdgeStep{9}, {}, true, 0),
            (std::vector<config::Step>{edge(9), stroke}));
  EXPECT_EQ(build_input_pattern(config::MouseKey{MouseButton::kMiddle}, {}, false, 0),
            (std::vector<config::Step>{press(MouseButton::kMiddle)}));
}

// The order of arguments matters, as the rows for wheels show: a configured wheel step accepts a
// turn of either sign, but a configured turn does not accept a wheel step. Left, right and plain
// codes of one modifier count as the same key, so 160, 161 and 16 all agree, while different
// modifiers stay apart. Two identical traces compare as unequal on purpose, since equality says
// nothing about a drawn stroke.
TEST(InputPattern, StepEquality) {
  struct Case {
    std::string name;
    config::Step pattern;
    config::Step input;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"same button", press(MouseButton::kRight), press(MouseButton::kRight), true},
      {"other button", press(MouseButton::kRight), press(MouseButton::kMiddle), false},
      {"left Shift equals Shift", press_key(160), press_key(16), true},
      {"left Shift equals right Shift", press_key(160), press_key(161), true},
      {"Shift equals right Shift", press_key(16), press_key(161), true},
      {"right Ctrl equals Ctrl", press_key(163), press_key(17), true},
      {"left Alt equals Alt", press_key(164), press_key(18), true},
      {"left Win equals right Win", press_key(91), press_key(92), true},
      {"Shift is not Ctrl", press_key(160), press_key(162), false},
      {"R is only R", press_key(82), press_key(82), true},
      {"R is not S", press_key(82), press_key(83), false},
      {"key is not button", press_key(1), press(MouseButton::kLeft), false},
      {"same wheel press", press_wheel(-1), press_wheel(-1), true},
      {"other wheel press", press_wheel(-1), press_wheel(1), false},
      {"wheel step takes a turn up", wheel(false), press_wheel(-1), true},
      {"wheel step takes a turn down", wheel(false), press_wheel(1), true},
      {"wheel step takes no zero turn", wheel(false), press_wheel(0), false},
      {"horizontal wheel step takes nothing", wheel(true), press_wheel(-1), false},
      {"wheel step is no key", wheel(false), press_key(1), false},
      {"wheel press is no wheel step", press_wheel(-1), wheel(false), false},
      {"same edge", edge(9), edge(9), true},
      {"edge is not its corner", edge(1), edge(3), false},
      {"long press", long_press(), long_press(), true},
      {"long press is no press", long_press(), press(MouseButton::kRight), false},
      {"trace equals nothing", trace({50, 0, 0, 0}), trace({50, 0, 0, 0}), false},
      {"shape equals nothing", shape({}), trace({}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(step_equals(c.pattern, c.input), c.equal);
  }
}

}  // namespace
}  // namespace tw
