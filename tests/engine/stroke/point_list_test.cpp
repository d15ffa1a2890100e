#include "engine/stroke/point_list.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::engine {
namespace {

using recognition::GridStep;
using recognition::Point;

TEST(StrokePoints, SkipsPointsCloserThanTwoPixels) {
  std::vector<Point> points{{0, 0}};
  append_stroke_point(points, {1, 1});    // squared distance 2
  append_stroke_point(points, {0, 1.9});  // 3.61
  append_stroke_point(points, {2, 0});    // exactly 2 pixels: kept
  EXPECT_THAT(points, ::testing::ElementsAre(Point{0, 0}, Point{2, 0}));
}

TEST(StrokePoints, HalvesAFullListKeepingThePressPointFirst) {
  std::vector<Point> points{{7, 7}};
  for (int i = 1; i < 3000; ++i) {
    append_stroke_point(points, {7.0 + 2 * i, 7});
    ASSERT_LE(points.size(), kMaxStrokePoints);
  }
  EXPECT_EQ(points.front(), (Point{7, 7}));
  EXPECT_EQ(points.back(), (Point{7.0 + 2 * 2999, 7}));
  // 2048 full → 1024 kept + the rest of the 3000 appended.
  EXPECT_EQ(points.size(), 1024u + (3000u - 2048u));
  EXPECT_EQ(points[1], (Point{11, 7}));  // index 2 of the original list
}

TEST(GestureBox, RoundsHalvesAwayFromZeroAndSaturates) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Point> points;
    const char* left;
    const char* top;
    const char* right;
    const char* bottom;
  };
  const std::vector<Case> cases = {
      {"plain", {{10, 20}, {30, 5}, {-1280, 40}}, "-1280", "5", "30", "40"},
      {"halves", {{0.5, -0.5}, {2.5, -2.5}}, "1", "-3", "3", "-1"},
      {"saturated",
       {{-kInf, 1e300}, {kInf, -1e300}},
       "-9223372036854775808",
       "-9223372036854775808",
       "9223372036854775807",
       "9223372036854775807"},
      {"not a number ignored", {{kNaN, 500}, {4, kNaN}, {3, 3}}, "3", "3", "3", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars::Variables v{{"TW_GESTURE_LEFT", "old"}};
    add_gesture_box(v, c.points);
    EXPECT_EQ(v["TW_GESTURE_LEFT"], c.left);
    EXPECT_EQ(v["TW_GESTURE_TOP"], c.top);
    EXPECT_EQ(v["TW_GESTURE_RIGHT"], c.right);
    EXPECT_EQ(v["TW_GESTURE_BOTTOM"], c.bottom);
  }
}

TEST(GestureBox, AddsNothingWithoutUsablePoints) {
  vars::Variables v;
  add_gesture_box(v, {});
  const std::vector<Point> nan{{std::nan(""), 1}};
  add_gesture_box(v, nan);
  EXPECT_TRUE(v.empty());
}

TEST(StepText, WritesArrowAndChebyshevLength) {
  const std::vector<GridStep> steps{{30, 0}, {0, 20}, {-3, -5}};
  EXPECT_EQ(step_text(steps), "→30 ↓20 ↖5");
  EXPECT_EQ(step_text({}), "");
}

TEST(PointsText, WritesWholeCoordinates) {
  const std::vector<Point> points{{1.4, -2.5}, {100, 200}};
  EXPECT_EQ(points_text(points), "1,-3 100,200");
}

}  // namespace
}  // namespace tw::engine
