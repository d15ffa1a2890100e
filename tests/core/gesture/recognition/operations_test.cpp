/*
 * Checks the operations offered on whole strokes and on stored shape samples: telling a shape from
 * a trace, turning a stroke into a sample, scoring two samples and reading the limits for one.
 * Strokes that are too short and samples that are invalid must give defined results instead of
 * failing.
 */
#include "core/gesture/recognition/operations.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"
#include "support/strokes.h"

namespace tw::recognition {
namespace {

using tw::testing::circle;
using tw::testing::ErrText;
using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::polyline;

const std::vector<Point> kCircle = circle({0, 0}, 60, 100);
const std::vector<Point> kLine = polyline({{0, 0}, {0, 250}}, 5);

TEST(Operations, ClassifyStrokeTellsShapesFromTraces) {
  EXPECT_EQ(classify_stroke(kCircle), "shape");
  EXPECT_EQ(classify_stroke(kLine), "trace");
  // A single point has no form to judge, so it falls to the trace side.
  EXPECT_EQ(classify_stroke(std::vector<Point>{{1, 1}}), "trace");
}

TEST(Operations, ShapeSampleOfAShortStrokeIsAnError) {
  for (const std::vector<Point>& stroke :
       {std::vector<Point>{{0, 0}, {0.5, 0}}, std::vector<Point>{}}) {
    const Result<std::vector<std::int32_t>> r = shape_sample(stroke);
    EXPECT_THAT(r, ErrText("ui.shape.too_short"));
    EXPECT_THAT(r, HasCode(ErrorCode::kInvalidArgument));
  }
  const Result<std::vector<std::int32_t>> ok = shape_sample(kCircle);
  ASSERT_THAT(ok, IsOk());
  EXPECT_TRUE(is_valid_template(*ok));
}

TEST(Operations, CompareAndLimitsOfStoredSamples) {
  const std::vector<std::int32_t> round = shape_sample(kCircle).value();
  const std::vector<std::int32_t> straight = shape_sample(kLine).value();
  // Has entries but is not a valid template. Comparison scores it 0 whichever side it is on,
  // instead of reporting an error.
  const std::vector<std::int32_t> invalid(126, 3);
  EXPECT_EQ(shape_compare(round, round), 1);
  EXPECT_LT(shape_compare(round, straight), 0.9);
  EXPECT_EQ(shape_compare(round, invalid), 0);
  EXPECT_EQ(shape_compare(invalid, round), 0);

  struct Case {
    const char* name;
    std::vector<std::int32_t> sample;
    double accept;
  };
  // A curved sample is accepted from a lower score than a straight one. An invalid sample gets the
  // same limits as a straight one, so callers receive usable numbers for it too.
  const Case cases[] = {
      {"curved", round, 0.687}, {"straight", straight, 0.801}, {"invalid", invalid, 0.801}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapeLimits limits = shape_limits(c.sample);
    EXPECT_EQ(limits.accept, c.accept);
    EXPECT_EQ(limits.margin, 0.04);
  }
}

}  // namespace
}  // namespace tw::recognition
