/*
 * Checks how a raw stroke is cut at its corners into straight segments, each given as whole grid
 * cells, and how one segment is tested against a direction. Corners are indexes into the list of
 * points, so the direction test makes two lookups and must guard both. The inputs include strokes
 * that are tiny, non-finite or very long, because pointer data is not filtered before it gets
 * here.
 */
#include "core/gesture/recognition/corners.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recognition_printers.h"
#include "support/strokes.h"

namespace tw::recognition {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using tw::testing::polyline;

// The cell is 10 px, so 300 px become 30 cells. Halves round up in size: 14 px are 1.4 cells and
// give 1, while 25 px are 2.5 cells and give 3. Reversals split the stroke just as turns do,
// keeping the signs of each part, so going out 300 and back 200 gives 30 and -20.
TEST(FindCornerSteps, SplitsStrokesAtCorners) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    std::vector<GridStep> want;
  };
  const Case cases[] = {
      {"straight 300 px", polyline({{0, 0}, {300, 0}}, 5), {{30, 0}}},
      {"L 300 right, 200 down", polyline({{0, 0}, {300, 0}, {300, 200}}, 5), {{30, 0}, {0, 20}}},
      {"out 300, back 200", polyline({{0, 0}, {300, 0}, {100, 0}}, 5), {{30, 0}, {-20, 0}}},
      {"200, back 100, 200 again",
       polyline({{0, 0}, {200, 0}, {100, 0}, {300, 0}}, 5),
       {{20, 0}, {-10, 0}, {20, 0}}},
      {"diagonal cut across a right angle",
       {{0, 0}, {300, 0}, {330, 30}, {330, 330}},
       {{32, 0}, {0, 32}}},
      {"short first segment dropped, not merged",
       polyline({{0, 0}, {0, 6}, {300, 6}}, 3),
       {{30, 0}}},
      {"last segment of 14 px is one cell",
       polyline({{0, 0}, {50, 0}, {50, 14}}, 2),
       {{5, 0}, {0, 1}}},
      {"last segment of 25 px is three cells",
       polyline({{0, 0}, {50, 0}, {50, 25}}, 2),
       {{5, 0}, {0, 3}}},
      {"pure diagonal", polyline({{0, 0}, {200, 200}}, 5), {{20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(find_corner_steps(c.points, 10), ElementsAreArray(c.want));
  }
}

TEST(FindCornerSteps, SmallOrEmptyStrokesGiveNothing) {
  EXPECT_THAT(find_corner_steps({}, 10), IsEmpty());
  EXPECT_THAT(find_corner_steps(std::vector<Point>{{5, 5}}, 10), IsEmpty());
  // The three points span 9 by 9. The diagonal is about 12.7, longer than a cell, but the size
  // test looks at the sides of the bounding box, and both are below 10.
  EXPECT_THAT(find_corner_steps(std::vector<Point>{{0, 0}, {9, 9}, {3, 1}}, 10), IsEmpty());
  // A cell below 1 or not a number acts as 1.
  for (double cell : {0.0, 0.2, -4.0, std::nan("")}) {
    SCOPED_TRACE(cell);
    EXPECT_THAT(find_corner_steps(std::vector<Point>{{0, 0}, {0.8, 0}}, cell), IsEmpty());
    // With the cell taken as 1, 3 px are three cells. Had 0.2 been used as given, this stroke
    // would have come out as 15 cells, and the 0.8 px one above would not have been empty.
    EXPECT_THAT(find_corner_steps(std::vector<Point>{{0, 0}, {3, 0}}, cell),
                ElementsAreArray({GridStep{3, 0}}));
  }
}

TEST(FindCornerSteps, BoundingBoxSkipsNonFiniteCoordinates) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // Only the finite coordinates count towards the size test.
  EXPECT_THAT(find_corner_steps(std::vector<Point>{{0, 0}, {nan, inf}, {5, 5}}, 10), IsEmpty());
  // No coordinate here is finite, so the box has no extent at all. That has to count as too small
  // and not as infinitely large.
  EXPECT_THAT(find_corner_steps(std::vector<Point>{{nan, nan}, {inf, -inf}}, 10), IsEmpty());
  // The rest flows through without crashing and keeps the step count small.
  std::vector<Point> stroke = polyline({{0, 0}, {300, 0}}, 5);
  // Only x is spoiled, in the middle of an otherwise usable stroke. The exact result is left open;
  // the test asks only for a bounded number of steps.
  stroke[20] = {nan, 0};
  EXPECT_LE(find_corner_steps(stroke, 10).size(), 3u);
}

TEST(FindCornerSteps, LongZigzagUsesLinearMemory) {
  // 100 000 points over 1 000 teeth; ASan would report a stack overflow or
  // an index wrap.
  std::vector<Point> zigzag;
  for (int i = 0; i < 100000; ++i) {
    const int tooth = i / 100, k = i % 100;
    // Each tooth advances 100 px, and y climbs on even teeth and falls on odd ones. One tooth is
    // thus a straight diagonal of 10 by 10 cells, and with a corner at each change the 1,000 teeth
    // give 1,000 steps with alternating y signs.
    zigzag.push_back({tooth * 100.0 + k, (tooth % 2 == 0 ? k : 100 - k) * 1.0});
  }
  const std::vector<GridStep> steps = find_corner_steps(zigzag, 10);
  ASSERT_EQ(steps.size(), 1000u);
  EXPECT_EQ(steps.front(), (GridStep{10, 10}));
  EXPECT_EQ(steps[1], (GridStep{10, -10}));
}

TEST(SegmentLeavesDirection, TrueOnlyPastSeventyFiveDegrees) {
  constexpr double kPi = 3.14159265358979323846;
  const auto at = [](double degrees) {
    const double r = degrees * kPi / 180;
    // The point lies 20 away from corner (10, 5), so the angle passed in is exactly the angle
    // between the segment and the +x direction used by most rows.
    return Point{10 + 20 * std::cos(r), 5 + 20 * std::sin(r)};
  };
  struct Case {
    const char* name;
    Point end;
    double dx, dy;
    bool want;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"perpendicular", at(90), 3, 0, true},
      {"parallel", at(0), 3, 0, false},
      {"at 76 degrees", at(76), 3, 0, true},
      {"at 74 degrees", at(74), 3, 0, false},
      {"at -76 degrees", at(-76), 3, 0, true},
      {"opposite", at(180), 3, 0, true},
      {"direction not along an axis", {10, 25}, 1, 1, false},
      {"zero-length segment", {10, 5}, 3, 0, false},
      {"zero-length direction", at(90), 0, 0, false},
      {"not-a-number point", {nan, 5}, 3, 0, false},
      {"not-a-number direction", at(90), nan, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Corner 1 is the point (10, 5); the segment runs to points[3].
    const std::vector<Point> points{{0, 0}, {10, 5}, {99, 99}, c.end};
    const std::size_t corners[] = {0, 1, 3};
    EXPECT_EQ(segment_leaves_direction(1, corners, points, c.dx, c.dy), c.want);
  }
}

TEST(SegmentLeavesDirection, IndexesOutsideTheirListsGiveFalse) {
  const std::vector<Point> points{{0, 0}, {0, 10}};
  const std::size_t corners[] = {0, 1};
  // The segment runs straight along y and is tested against x, so valid indexes give true. This
  // makes sure that the false results below come from the indexes and not from the geometry.
  ASSERT_TRUE(segment_leaves_direction(0, corners, points, 1, 0));
  // The last corner starts no segment; past the list wraps nothing.
  EXPECT_FALSE(segment_leaves_direction(1, corners, points, 1, 0));
  EXPECT_FALSE(segment_leaves_direction(7, corners, points, 1, 0));
  // Adding one to SIZE_MAX wraps to 0, so a bounds check written as index + 1 < size would let
  // this value through.
  EXPECT_FALSE(segment_leaves_direction(SIZE_MAX, corners, points, 1, 0));
  // Here the corner index is in range but the value stored under it is not: the list has two
  // points, and 2 is one past the end.
  const std::size_t past_points[] = {0, 2};
  EXPECT_FALSE(segment_leaves_direction(0, past_points, points, 1, 0));
  EXPECT_FALSE(segment_leaves_direction(0, corners, {}, 1, 0));
}

}  // namespace
}  // namespace tw::recognition
