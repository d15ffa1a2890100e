/*
 * Checks how strokes turn into trace patterns and shape templates, and how gestures, buttons and
 * window criteria turn into keys, button lists and match lines. Strokes made by `line` and
 * `circle` feed both stroke routes. For the shape route the expected values come from the
 * recognition code itself through `template_of`, so those tests settle which strokes are taken and
 * in what order, not the numbers inside a template.
 */
#include "core/config/strokesplus/gesture_routes.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/gesture/recognition/shape.h"

namespace tw::strokesplus {
namespace {

using config::MouseButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ints = std::vector<std::int32_t>;

// From (x0, y0) to (x1, y1) in ten equal moves.
Stroke line(double x0, double y0, double x1, double y1) {
  Stroke s;
  // The loop includes 10, giving eleven points, so the stroke really reaches (x1, y1); a 300 pixel
  // line has points 30 pixels apart.
  for (int i = 0; i <= 10; ++i) s.push_back({x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10});
  return s;
}

Stroke circle() {
  Stroke s;
  // 65 points: the last angle is a full turn, which closes the circle at its start, (250, 150), up
  // to rounding.
  for (int i = 0; i <= 64; ++i) {
    const double a = 2 * std::numbers::pi * i / 64;
    s.push_back({150 + 100 * std::cos(a), 150 + 100 * std::sin(a)});
  }
  return s;
}

// The stroke must have a sample, since the result is dereferenced unchecked; one shorter than a
// pixel or with a NaN point has none.
Ints template_of(const Stroke& s) {
  return recognition::sample_to_template(*recognition::make_shape_sample(s));
}

TEST(GestureRoutes, TraceRouteSkipsCurvedFigures) {
  const std::vector<Stroke> right{line(0, 0, 300, 0)};
  // A pattern is a flat list of x, y pairs, here (0, 0) to (50, 0); the points in between are not
  // kept.
  EXPECT_THAT(trace_patterns_of_strokes(right), ElementsAre(Ints{0, 0, 50, 0}));

  const std::vector<Stroke> right_then_up{line(0, 0, 300, 0), line(0, 300, 0, 0)};
  // Each stroke is placed on its own. The upward one runs from y 50 to y 0, so y still grows
  // downward and no coordinate is negative.
  EXPECT_THAT(trace_patterns_of_strokes(right_then_up),
              ElementsAre(Ints{0, 0, 50, 0}, Ints{0, 50, 0, 0}));

  // A figure drops out, so there are fewer patterns than strokes; a stroke
  // within one cell stays as an empty pattern.
  const std::vector<Stroke> mixed{line(0, 0, 300, 0), circle(), line(0, 0, 10, 0)};
  EXPECT_THAT(trace_patterns_of_strokes(mixed), ElementsAre(Ints{0, 0, 50, 0}, Ints{}));

  // A point that is not a number is passed over by the lattice, and the
  // stroke has no sample for the shape route.
  Stroke with_nan = line(0, 0, 300, 0);
  // An inner point, so both ends of the stroke stay valid and the pattern is that of the whole
  // line.
  with_nan[4].y = std::nan("");
  EXPECT_THAT(trace_patterns_of_strokes(std::vector<Stroke>{with_nan}),
              ElementsAre(Ints{0, 0, 50, 0}));
  EXPECT_THAT(shape_templates_of_strokes(std::vector<Stroke>{with_nan}, 5), IsEmpty());
}

// The second argument limits the templates returned, not the strokes looked at, so a stroke
// without a sample uses up no place.
TEST(GestureRoutes, ShapeRouteTakesTheFirstSampledStrokes) {
  const std::vector<Stroke> two{line(0, 0, 300, 0), circle()};
  EXPECT_THAT(shape_templates_of_strokes(two, 5),
              ElementsAre(template_of(two[0]), template_of(two[1])));

  std::vector<Stroke> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(line(0, 0, 300, 40.0 * i));  // each its own angle
  const std::vector<Ints> first_five{template_of(seven[0]), template_of(seven[1]),
                                     template_of(seven[2]), template_of(seven[3]),
                                     template_of(seven[4])};
  EXPECT_EQ(shape_templates_of_strokes(seven, 5), first_five);

  // With the second stroke out, the sixth moves up and there are still five templates.
  seven[1] = {{5, 5}, {5.5, 5}};  // shorter than one pixel: no sample
  EXPECT_EQ(shape_templates_of_strokes(seven, 5),
            (std::vector<Ints>{template_of(seven[0]), template_of(seven[2]), template_of(seven[3]),
                               template_of(seven[4]), template_of(seven[5])}));
  EXPECT_THAT(shape_templates_of_strokes(seven, 0), IsEmpty());
}

TEST(GestureRoutes, GestureKeysFollowPositionsNotNames) {
  std::vector<RawGesture> gestures(3);
  gestures[1].name = "Up";
  gestures[2].name = "Up";
  int converted = 0;
  // Counts its calls and gives a step only on the first, so the list shows both a gesture with a
  // step and one without.
  const GestureConverter convert = [&](const RawGesture&) -> std::optional<config::Step> {
    if (converted++ == 0) return config::Step{config::EdgeStep{1}};
    return std::nullopt;  // kept without a step
  };
  // The unnamed first gesture is left out but keeps its position, so the keys start at sp-g2.
  // Equal names stay apart because the key comes from the position alone.
  EXPECT_THAT(keyed_raw_gestures(gestures, 0, convert),
              ElementsAre(KeyedGesture{"Up", "sp-g2", config::Step{config::EdgeStep{1}}},
                          KeyedGesture{"Up", "sp-g3", std::nullopt}));
  // Has to come before the next call, which runs the converter again and raises the count.
  EXPECT_EQ(converted, 2);  // unnamed gestures are not converted
  // The offset is added to the position: 10 plus index 1 plus 1 gives 12.
  EXPECT_EQ(keyed_raw_gestures(gestures, 10, convert).front().key, "sp-g12");
}

TEST(GestureRoutes, HeldButtonsLeaveOutTheTrigger) {
  RawAction a;
  a.right = a.x1 = true;
  EXPECT_THAT(held_button_codes(a, MouseButton::kRight), ElementsAre(MouseButton::kX1));
  // right and x1 are still set from above, so all five buttons are held and the four besides the
  // trigger come back in a fixed order.
  a.left = a.middle = a.x2 = true;
  EXPECT_THAT(
      held_button_codes(a, MouseButton::kLeft),
      ElementsAre(MouseButton::kMiddle, MouseButton::kRight, MouseButton::kX1, MouseButton::kX2));
  EXPECT_THAT(held_button_codes(RawAction{}, MouseButton::kLeft), IsEmpty());
}

TEST(GestureRoutes, WindowMatchLinesInFieldOrder) {
  // The fields are filled out of order on purpose: the lines must follow the order of the fields.
  // Spaces in a value are kept, which is why the last expected line has two after its equals sign.
  RawApp app;
  app.control_class_name = RawMatch{"Edit.*", true};
  app.file_name = RawMatch{"notepad.exe", false};
  app.file_path = RawMatch{"", true};  // empty: no line
  app.control_window_text = RawMatch{" a = b ", false};
  EXPECT_THAT(window_match_lines(app),
              ElementsAre("FileName = notepad.exe", "ControlClassName = Edit.* (regex)",
                          "ControlWindowText =  a = b "));
  EXPECT_THAT(window_match_lines(RawApp{}), IsEmpty());
}

}  // namespace
}  // namespace tw::strokesplus
