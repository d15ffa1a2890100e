/*
 * Checks the reduction of pointer positions to a short list of grid steps. The quantizer keeps an
 * anchor, turns each move of at least one cell into a rounded step and joins it to the previous
 * step when the signs agree. Simplification is a second pass that removes jitter and joins steps
 * by their general direction. stroke_steps runs both, and the buffer forms must give the same
 * steps as the list forms.
 */
#include "core/gesture/recognition/quantizer.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/recognition_printers.h"

namespace tw::recognition {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Sets only the cell. The anchor keeps its default of (0, 0), so points pushed in these tests are
// measured from the origin unless a test moves it.
StrokeQuantizer quantizer(double cell) {
  StrokeQuantizer q;
  q.cell = cell;
  return q;
}

TEST(StrokeQuantizer, SubCellMovesNeverCreepTheAnchor) {
  StrokeQuantizer q = quantizer(10);
  // Many moves each under a cell from the anchor, drifting to x = 9.9.
  for (int i = 1; i <= 99; ++i) q.push_point({i * 0.1, std::sin(i) * 0.5});
  EXPECT_THAT(q.steps, IsEmpty());
  EXPECT_EQ(q.anchor, (Point{0, 0}));
  // Exactly one cell from the anchor is enough for a step, and only then does the anchor move. If
  // it had followed the small moves above, this slow drift would have been lost.
  q.push_point({10, 0});
  EXPECT_THAT(q.steps, ElementsAre(GridStep{1, 0}));
  EXPECT_EQ(q.anchor, (Point{10, 0}));
}

TEST(StrokeQuantizer, IgnoresNonFinitePoints) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  StrokeQuantizer q = quantizer(10);
  for (Point p : {Point{nan, 50}, Point{50, nan}, Point{inf, 0}, Point{0, -inf}}) q.push_point(p);
  EXPECT_THAT(q.steps, IsEmpty());
  EXPECT_EQ(q.anchor, (Point{0, 0}));
  // The step is 3 cells from the origin, which shows that the rejected points left the anchor
  // finite and in place.
  q.push_point({30, 0});
  EXPECT_THAT(q.steps, ElementsAre(GridStep{3, 0}));
}

// Signs are compared after rounding. The move to (60,3) is 2 by 0.3 cells and rounds to (2,0), so
// it joins the others; (60,8) rounds to (2,1), whose y sign differs, and starts a new step. (2,1)
// and (1,2) have equal signs and add up to (3,3).
TEST(StrokeQuantizer, MergesOnlyWhenBothSignsAgree) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    std::vector<GridStep> want;
  };
  const Case cases[] = {
      {"right, right, slightly down rounds to right", {{20, 0}, {40, 0}, {60, 3}}, {{6, 0}}},
      {"right, right, down-right", {{20, 0}, {40, 0}, {60, 8}}, {{4, 0}, {2, 1}}},
      {"diagonals with the same signs", {{20, 10}, {30, 30}}, {{3, 3}}},
      {"reversal", {{30, 0}, {0, 0}}, {{3, 0}, {-3, 0}}},
      {"rounds halves away from zero", {{25, 0}, {25, -15}}, {{3, 0}, {0, -2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeQuantizer q = quantizer(10);
    for (Point p : c.points) q.push_point(p);
    EXPECT_THAT(q.steps, ElementsAreArray(c.want));
  }
}

TEST(StrokeQuantizer, CellBelowOneActsAsOne) {
  for (double cell : {0.0, 0.2, -5.0, std::nan("")}) {
    SCOPED_TRACE(cell);
    StrokeQuantizer q = quantizer(cell);
    q.push_point({0.6, 0});
    EXPECT_THAT(q.steps, IsEmpty());
    q.push_point({3, 0});
    EXPECT_THAT(q.steps, ElementsAre(GridStep{3, 0}));
  }
}

TEST(StrokeQuantizer, HugeMovesSaturate) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  StrokeQuantizer q = quantizer(1);
  // The distance is far beyond 32 bits and is clamped to the largest value. The second point adds
  // as much again, and the sum must stay there instead of wrapping; the third reverses and clamps
  // at the other end.
  q.push_point({1e300, 0});
  q.push_point({2e300, 0});
  q.push_point({-1e300, 5});
  EXPECT_THAT(q.steps, ElementsAre(GridStep{kMax, 0},
                                   GridStep{std::numeric_limits<std::int32_t>::min(), 5}));
}

// A one-cell step at either end is dropped from a long stroke but kept in a short one, where it
// may be part of the gesture. A one-cell diagonal goes only if it cuts the corner between two
// longer axial steps, pointing the way both of them go. Joining is looser than in the quantizer:
// (5,0) and (5,1) differ in sign but both run mainly right, so they become (10,1).
TEST(SimplifySteps, DropsJitterAndMergesEqualDirections) {
  struct Case {
    const char* name;
    std::vector<GridStep> in, want;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"single one-cell step stays", {{1, 0}}, {{1, 0}}},
      {"ends of a long stroke", {{1, 0}, {0, 8}, {-1, 0}}, {{0, 8}}},
      {"ends of a short stroke stay", {{1, 0}, {0, 3}}, {{1, 0}, {0, 3}}},
      {"diagonal cut across a corner", {{8, 0}, {1, 1}, {0, 8}}, {{8, 0}, {0, 8}}},
      {"cut across a y-then-x corner", {{0, -5}, {-1, -1}, {-5, 0}}, {{0, -5}, {-5, 0}}},
      {"diagonal against the corner stays", {{8, 0}, {1, -1}, {0, 8}}, {{8, 0}, {1, -1}, {0, 8}}},
      {"diagonal beside a one-cell step stays",
       {{8, 0}, {1, 1}, {1, 0}, {0, 8}},
       {{8, 0}, {1, 1}, {1, 0}, {0, 8}}},
      {"axis-aligned middle step stays", {{8, 0}, {0, 1}, {8, 0}}, {{8, 0}, {0, 1}, {8, 0}}},
      {"two-cell diagonal stays", {{8, 0}, {2, 2}, {0, 8}}, {{8, 0}, {2, 2}, {0, 8}}},
      {"same direction merges", {{5, 0}, {5, 1}, {0, 4}}, {{10, 1}, {0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(simplify_steps(c.in), ElementsAreArray(c.want));
  }
}

TEST(SimplifySteps, MergedSumsSaturate) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_THAT(simplify_steps(std::vector<GridStep>{{kMax, 0}, {kMax, 1}}),
              ElementsAre(GridStep{kMax, 1}));
}

TEST(StrokeSteps, QuantisesFromTheFirstPointAndSimplifies) {
  // Measured from (5,5) the moves are 8 cells, a one-cell diagonal and 8 cells, and the diagonal
  // is dropped as a cut corner. Measured from the origin, the first move would be 8.5 cells and
  // round to 9.
  EXPECT_THAT(stroke_steps(std::vector<Point>{{5, 5}, {85, 5}, {95, 15}, {95, 95}}, 10),
              ElementsAre(GridStep{8, 0}, GridStep{0, 8}));
  EXPECT_THAT(stroke_steps(std::vector<Point>{{0, 0}, {0.6, 0}}, 0.2), IsEmpty());
  EXPECT_THAT(stroke_steps({}, 10), IsEmpty());
}

TEST(StrokeSteps, BufferFormsGiveTheListFormsSteps) {
  // Merges, jitter at the ends, a cut corner, a non-finite point, repeats.
  const double nan = std::nan("");
  const std::vector<std::vector<Point>> strokes = {
      {{0, 0}, {31, 2}, {64, 1}, {70, 40}, {71, 90}, {40, 121}, {41, 122}},
      {{0, 0}, {10, 0}, {20, 10}, {20, 20}, {nan, 5}, {20, 30}, {20, 30}, {-5, 30}},
      {{3, 3}},
      {}};
  for (const std::vector<Point>& stroke : strokes) {
    for (double cell : {1.0, 9.5, 30.0}) {
      SCOPED_TRACE(cell);
      StrokeQuantizer q = quantizer(cell);
      // Must come before the first push, because the stroke functions measure from the stroke's
      // first point and not from the origin. The loop then starts at index 1.
      if (!stroke.empty()) q.anchor = stroke.front();
      for (std::size_t i = 1; i < stroke.size(); ++i) q.push_point(stroke[i]);
      // One entry per point is enough, as each point after the first adds at most one step. The
      // function fills the buffer and returns the count, which then trims it; an empty stroke
      // leaves it empty.
      std::vector<GridStep> steps(stroke.size());
      steps.resize(quantize_steps(stroke, cell, steps));
      EXPECT_EQ(steps, q.steps);
      std::vector<GridStep> simplified(steps.size());
      simplified.resize(simplify_steps(steps, simplified));
      EXPECT_EQ(simplified, simplify_steps(steps));
      EXPECT_EQ(simplified, stroke_steps(stroke, cell));
    }
  }
}

}  // namespace
}  // namespace tw::recognition
