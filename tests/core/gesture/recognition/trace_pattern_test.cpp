#include "core/gesture/recognition/trace_pattern.h"

#include <cmath>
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

TEST(TracePattern, DrawsDirectionChangesOnTheLattice) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    std::vector<std::int32_t> want;
  };
  const Case cases[] = {
      {"straight right", {{0, 0}, {30, 0}, {60, 0}}, {0, 0, 50, 0}},
      {"one-cell diagonal dropped as jitter",
       {{0, 0}, {80, 0}, {90, 10}, {90, 90}},
       {0, 0, 50, 0, 50, 50}},
      {"two-cell diagonal kept",
       {{0, 0}, {80, 0}, {100, 20}, {100, 100}},
       {0, 0, 50, 0, 100, 50, 100, 100}},
      {"up then left is shifted to 0", {{0, 0}, {0, -80}, {-80, -80}}, {50, 50, 50, 0, 0, 0}},
      {"dense L drawn point by point",
       polyline({{0, 0}, {300, 0}, {300, 200}}, 3),
       {0, 0, 50, 0, 50, 50}},
      {"last one-cell step of a long stroke dropped", {{0, 0}, {50, 0}, {60, 10}}, {0, 0, 50, 0}},
      {"one point", {{5, 5}}, {}},
      {"all within one cell", {{0, 0}, {4, 3}, {-6, 2}, {0, 9}}, {}},
      {"no points", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(trace_pattern_from_points(c.points, 10), ElementsAreArray(c.want));
  }
}

TEST(TracePattern, CellBelowOneOrNotANumberActsAsOne) {
  const std::vector<Point> sub_pixel = {{0, 0}, {0.6, 0}};
  const std::vector<Point> two_pixels = {{0, 0}, {2, 0}};
  for (double cell : {0.2, 0.0, -3.0, std::nan("")}) {
    SCOPED_TRACE(cell);
    EXPECT_THAT(trace_pattern_from_points(sub_pixel, cell), IsEmpty());
    EXPECT_THAT(trace_pattern_from_points(two_pixels, cell), ElementsAreArray({0, 0, 50, 0}));
  }
}

TEST(TracePattern, HugeCoordinatesAndLongStrokesStayInRange) {
  EXPECT_THAT(trace_pattern_from_points(std::vector<Point>{{0, 0}, {1e300, 0}, {1e300, 1e300}}, 1),
              ElementsAreArray({0, 0, 50, 0, 50, 50}));
  // 100 000 points of a staircase: one lattice point per direction change.
  std::vector<Point> stairs;
  for (int i = 0; i < 100000; ++i) stairs.push_back({(i + 1) / 2 * 20.0, i / 2 * 20.0});
  const std::vector<std::int32_t> pattern = trace_pattern_from_points(stairs, 10);
  ASSERT_EQ(pattern.size(), 200000u);
  EXPECT_EQ(pattern[pattern.size() - 2], 50 * 50000);
}

TEST(ArrowText, OneArrowPerStepJoinedBySpaces) {
  EXPECT_EQ(arrow_text(std::vector<GridStep>{{5, 0}, {0, -3}, {-2, 2}}), "\u2192 \u2191 \u2199");
  EXPECT_EQ(arrow_text(std::vector<GridStep>{{-1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}}),
            "\u2190 \u2193 \u2196 \u2197 \u2198");
  EXPECT_EQ(arrow_text(std::vector<GridStep>{{0, 0}, {3, 0}}), "\u2192");
  EXPECT_EQ(arrow_text({}), "");
}

}  // namespace
}  // namespace tw::recognition
