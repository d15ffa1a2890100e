/*
 * Follows a stroke through the whole shape pipeline. Raw points become 64 evenly spaced, centred
 * and scaled points, these are stored as 128 integers in thousandths, and two figures are then
 * scored by the angle between them, with up to 20° of rotation compensated. Further tests cover
 * the quick cosine estimate, which must bracket the exact score, and the split into curved and
 * straight figures that sets the accept limit. At each stage unusable input has to give an empty
 * result, 0 or false.
 */
#include "core/gesture/recognition/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/gesture/recognition/trace_pattern.h"
#include "support/recognition_printers.h"
#include "support/strokes.h"

namespace tw::recognition {
namespace {

using tw::testing::circle;
using tw::testing::degrees;
using tw::testing::polyline;
using tw::testing::rotated;

std::vector<Point> points_of(const ShapeSample& s) {
  return {s.begin(), s.end()};
}

ShapeSample sample_of(const std::vector<Point>& stroke) {
  // On failure the default sample is returned, so the calling test records the error and carries
  // on without reading an empty optional.
  const std::optional<ShapeSample> s = make_shape_sample(stroke);
  EXPECT_TRUE(s.has_value());
  return s.value_or(ShapeSample{});
}

const std::vector<Point> kCircle = circle({200, 200}, 80, 120);
const std::vector<Point> kLine = polyline({{10, 10}, {310, 10}}, 7);

TEST(MakeShapeSample, CentresAndScalesEvenlySpacedPoints) {
  const ShapeSample line = sample_of(kLine);
  // The line is 300 wide; centred and divided by its longer side, it runs from -0.5 to 0.5.
  EXPECT_EQ(line.front(), (Point{-0.5, 0}));
  EXPECT_EQ(line.back(), (Point{0.5, 0}));
  for (std::size_t i = 1; i < line.size(); ++i) {
    SCOPED_TRACE(i);
    // 64 points leave 63 equal gaps along a length of 1.
    EXPECT_NEAR(line[i].x - line[i - 1].x, 1.0 / 63, 1e-12);
  }

  const ShapeSample round = sample_of(kCircle);
  double cx = 0, cy = 0, lo = 0, hi = 0;
  // lo and hi may start at 0 because the points are centred: the lowest cannot lie above 0 nor the
  // highest below it.
  for (const Point& p : round) cx += p.x, cy += p.y, lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 0, 1e-12);
  EXPECT_NEAR(hi - lo, 1, 1e-9);
}

TEST(MakeShapeSample, FillsEverySampleOnLongIrregularStrokes) {
  // 100 000 points with repeats and uneven gaps along one line: every sample
  // must sit at its even spacing, none left behind at the start.
  std::vector<Point> stroke;
  double x = 0;
  for (int i = 0; i < 100000; ++i) {
    stroke.push_back({x, 2 * x});
    // A third of the steps, and those where i is a multiple of 7, are 0 and repeat the point; the
    // rest vary from 0.013 to 0.078.
    x += (i % 3 == 0) ? 0.0 : (i % 7) * 0.013;
  }
  const ShapeSample s = sample_of(stroke);
  for (std::size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    // y grows twice as fast as x, so it is the longer side and is scaled to 1. Sample i therefore
    // sits at -0.5 + i / 63, however the input points are spread.
    EXPECT_NEAR(s[i].y, -0.5 + static_cast<double>(i) / 63, 1e-9);
  }
}

TEST(MakeShapeSample, RefusesStrokesItCannotNormalise) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // In the last case both coordinates are finite, but their distance of 2e308 exceeds the largest
  // double, about 1.8e308, and becomes infinite.
  const std::vector<std::vector<Point>> cases = {
      {},
      {{3, 4}},
      {{0, 0}, {0.5, 0}},  // path shorter than 1 pixel
      {{7, 7}, {7, 7}, {7, 7}},
      {{0, 0}, {nan, 3}, {10, 0}},
      {{0, 0}, {10, inf}},
      {{-1e308, 0}, {1e308, 0}},  // path length overflows
  };
  for (const std::vector<Point>& c : cases) {
    SCOPED_TRACE(c.size());
    EXPECT_FALSE(make_shape_sample(c).has_value());
  }
}

TEST(ShapeTemplate, RoundTripsThroughTheStoredForm) {
  const ShapeSample s = sample_of(kCircle);
  const std::vector<std::int32_t> stored = sample_to_template(s);
  ASSERT_EQ(stored.size(), 128u);
  EXPECT_TRUE(is_valid_template(stored));
  const std::optional<ShapeSample> back = template_points(stored);
  ASSERT_TRUE(back.has_value());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Rounding to the nearest thousandth loses at most 0.0005 per coordinate.
    EXPECT_NEAR((*back)[i].x, s[i].x, 0.0005);
    EXPECT_NEAR((*back)[i].y, s[i].y, 0.0005);
  }
  // The first stored value is the x of the first point, -0.5 * 1000.
  EXPECT_EQ(sample_to_template(sample_of(kLine))[0], -500);
}

TEST(ShapeTemplate, InvalidListsAreDroppedInOrder) {
  const std::vector<std::int32_t> valid = sample_to_template(sample_of(kCircle));
  // Drops one whole point, so the length stays even and the list is refused for its count of 126
  // alone.
  std::vector<std::int32_t> short_list(valid.begin(), valid.end() - 2);
  std::vector<std::int32_t> out_of_range = valid;
  out_of_range[5] = 1001;
  std::vector<std::int32_t> low = valid;
  low[0] = -1001;
  for (const auto& bad : {short_list, out_of_range, low}) {
    EXPECT_FALSE(is_valid_template(bad));
    EXPECT_FALSE(template_points(bad).has_value());
  }
  std::vector<std::int32_t> other = sample_to_template(sample_of(kLine));
  // Invalid lists stand before and between the valid ones, which shows that dropping them neither
  // stops the conversion nor changes the order.
  const std::vector<std::vector<std::int32_t>> list = {short_list, valid, out_of_range, other};
  const std::vector<ShapeSample> kept = template_points(list);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], *template_points(valid));
  EXPECT_EQ(kept[1], *template_points(other));
}

TEST(ShapeSimilarity, ToleratesRotationUpTo20Degrees) {
  const std::vector<Point> s = points_of(sample_of(kCircle));
  // Negating both coordinates is a half turn, far outside the compensated range.
  std::vector<Point> negated = s;
  for (Point& p : negated) p = {-p.x, -p.y};
  EXPECT_EQ(shape_similarity(s, s), 1);
  EXPECT_EQ(shape_similarity(s, rotated(s, degrees(15))), 1);
  EXPECT_EQ(shape_similarity(s, rotated(s, degrees(-15))), 1);
  // 10° remain of the 30° and cost 10 / 90. Of the 65° below, 45° remain, half of the 90° at which
  // the score reaches 0.
  EXPECT_NEAR(shape_similarity(s, rotated(s, degrees(30))), 1 - 10.0 / 90, 1e-9);
  EXPECT_NEAR(shape_similarity(s, rotated(s, degrees(65))), 0.5, 1e-9);
  EXPECT_EQ(shape_similarity(s, negated), 0);
  // Scale does not matter.
  std::vector<Point> big = s;
  for (Point& p : big) p = {p.x * 1000, p.y * 1000};
  EXPECT_NEAR(shape_similarity(s, big), 1, 1e-12);
}

TEST(ShapeSimilarity, UnusableFiguresScoreZero) {
  const std::vector<Point> s = points_of(sample_of(kCircle));
  std::vector<Point> with_nan = s;
  with_nan[10].x = std::nan("");
  const std::vector<Point> origin(64, Point{0, 0});
  // Each coordinate is finite, but its square overflows to infinity, so the figure has no usable
  // length.
  const std::vector<Point> huge(64, Point{1e300, 1e300});
  const std::vector<Point> short_list(s.begin(), s.end() - 1);
  for (const auto& bad : {with_nan, origin, huge, short_list}) {
    EXPECT_FALSE(is_usable_figure(bad));
    // Both argument orders are checked, as either figure may be the unusable one.
    EXPECT_EQ(shape_similarity(s, bad), 0);
    EXPECT_EQ(shape_similarity(bad, s), 0);
  }
  EXPECT_TRUE(is_usable_figure(s));
}

TEST(ShapeSimilarity, RawTemplatesScoreLikeTheirPoints) {
  const std::vector<Point> s = points_of(sample_of(kCircle));
  // The turns of 25° and 50° lie beyond the compensated range, so scores between 0 and 1 are
  // compared too, about 0.944 and 0.667.
  const std::vector<std::vector<Point>> others = {
      points_of(sample_of(kLine)), rotated(s, degrees(25)), rotated(s, degrees(50)),
      points_of(sample_of(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 4)))};
  for (const std::vector<Point>& o : others) {
    std::vector<std::int32_t> stored;
    for (const Point& p : o) {
      stored.push_back(static_cast<std::int32_t>(std::lround(p.x * 1000)));
      stored.push_back(static_cast<std::int32_t>(std::lround(p.y * 1000)));
    }
    // Guards the comparison below: an invalid list would make template_points return an empty
    // optional, which must not be dereferenced.
    ASSERT_TRUE(is_valid_template(stored));
    EXPECT_NEAR(template_similarity(s, stored), shape_similarity(s, *template_points(stored)),
                1e-12);
  }
  // The prepared form scores the same and refuses what the plain one refuses.
  const std::vector<std::int32_t> stored = sample_to_template(sample_of(kLine));
  const std::optional<PreparedFigure> prepared = prepare_figure(s);
  ASSERT_TRUE(prepared.has_value());
  // Equality is exact, since preparing the figure beforehand must not change the score at all.
  EXPECT_EQ(template_similarity(*prepared, stored), template_similarity(s, stored));
  EXPECT_FALSE(prepare_figure(std::vector<Point>(64, Point{0, 0})).has_value());
  const std::vector<Point> few(10, Point{1, 1});
  // Built by hand, this figure bypasses the checks in prepare_figure. With ten points instead of
  // 64, the scoring functions themselves must still give 0 and no estimate.
  EXPECT_EQ(template_similarity(PreparedFigure{few, 20}, stored), 0);
  EXPECT_FALSE(estimated_cosine(PreparedFigure{few, 20}, stored).has_value());
  std::vector<std::int32_t> out_of_range = stored;
  out_of_range[3] = -1001;
  std::vector<std::int32_t> far_out = stored;
  // The smallest 32-bit value has no positive counterpart, so a range check that negated it would
  // overflow.
  far_out[100] = std::numeric_limits<std::int32_t>::min();
  // The first list has valid values but the wrong length; the second has the right length, but its
  // points all lie at the origin and give no direction.
  for (const auto& bad : {std::vector<std::int32_t>(126, 5), std::vector<std::int32_t>(128, 0),
                          out_of_range, far_out}) {
    EXPECT_EQ(template_similarity(s, bad), 0);
    EXPECT_FALSE(estimated_cosine(*prepared, bad).has_value());
  }
}

TEST(ShapeSimilarity, EstimatedCosineBracketsTheExactSimilarity) {
  // Turns on both sides of the ±20° bound, beyond 90° (negative cosines)
  // and about 180°, of a curved figure, a line and a square.
  const std::vector<std::vector<Point>> figures = {
      points_of(sample_of(kCircle)), points_of(sample_of(kLine)),
      points_of(sample_of(polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 4)))};
  const double turns[] = {0, 5, -12, 19.9, 20, 20.1, -20.1, 35, 89, 91, 120, 179, 180, -150};
  for (const std::vector<Point>& a : figures) {
    const PreparedFigure figure = prepare_figure(a).value();
    for (const std::vector<Point>& b : figures) {
      for (double turn : turns) {
        SCOPED_TRACE(turn);
        std::vector<std::int32_t> stored;
        for (const Point& p : rotated(b, degrees(turn))) {
          // Thousandths are not required here: scores ignore scale, and the factor 700 keeps a
          // turned figure inside the ±1000 range.
          stored.push_back(static_cast<std::int32_t>(std::lround(p.x * 700)));
          stored.push_back(static_cast<std::int32_t>(std::lround(p.y * 700)));
        }
        const std::optional<double> estimate = estimated_cosine(figure, stored);
        ASSERT_TRUE(estimate.has_value());
        const double exact = template_similarity(figure, stored);
        // The similarity does not fall as the cosine rises, so converting both ends of the error
        // band gives a lower and an upper bound for the exact score. The ends are clamped to -1
        // and 1 first because a value beyond them is not the cosine of an angle. A ranking can
        // thus discard a template whose upper bound is below another's lower bound without scoring
        // it exactly.
        EXPECT_LE(similarity_of_cosine(std::max(*estimate - kCosineEstimateError, -1.0)), exact);
        EXPECT_GE(similarity_of_cosine(std::min(*estimate + kCosineEstimateError, 1.0)), exact);
      }
    }
  }
  // A cosine within 1e-14 of 1 counts as a perfect match, which absorbs rounding errors. At 1e-13
  // the angle is already about 4.5e-7 radians and lowers the score.
  EXPECT_EQ(similarity_of_cosine(0.99999999999999), 1);
  EXPECT_LT(similarity_of_cosine(0.9999999999999), 1);
  EXPECT_EQ(similarity_of_cosine(0), 0);
  // An angle of 180° would give 1 - 180 / 90 = -1; the score stops at 0.
  EXPECT_EQ(similarity_of_cosine(-1), 0);
  // No 20° are subtracted here: 45° give 1 - 45 / 90. The compensation is already contained in the
  // cosine passed in.
  EXPECT_NEAR(similarity_of_cosine(std::cos(degrees(45))), 0.5, 1e-12);
}

TEST(IsShapeLike, TellsCurvedFiguresFromPolylines) {
  struct Case {
    const char* name;
    std::vector<Point> stroke;
    bool curved;
  };
  // A polyline with more than five corner vertices, ends included, counts as curved. The zigzag
  // has seven and the square with one more side six, while the right angle has three.
  const Case cases[] = {
      {"horizontal line", kLine, false},
      {"slightly wobbly diagonal", polyline({{0, 0}, {150, 160}, {300, 300}}, 5), false},
      {"circle", kCircle, true},
      {"half circle", {kCircle.begin(), kCircle.begin() + 60}, true},
      {"zigzag of six pieces",
       polyline({{0, 0}, {50, 100}, {100, 0}, {150, 100}, {200, 0}, {250, 100}, {300, 0}}, 4),
       true},
      {"right angle", polyline({{0, 0}, {300, 0}, {300, 300}}, 5), false},
      // Five corner vertices, ends included, are not enough by themselves.
      {"square in one stroke", polyline({{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 0}}, 5),
       false},
      {"square and one more side",
       polyline({{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 0}, {300, 0}}, 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapeSample s = sample_of(c.stroke);
    EXPECT_EQ(is_shape_like(s), c.curved);
    // The accept limit follows the same decision as is_shape_like, while the margin is equal for
    // both kinds.
    EXPECT_EQ(shape_limits_of(s).accept, c.curved ? 0.687 : 0.801);
    EXPECT_EQ(shape_limits_of(s).margin, 0.04);
  }
  // A figure without extent and one with 63 points both count as not curved.
  EXPECT_FALSE(is_shape_like(std::vector<Point>(64, Point{0, 0})));
  EXPECT_FALSE(is_shape_like(std::vector<Point>(63, Point{1, 0})));
}

TEST(IsShapeLike, MoreThanFiveVerticesMakeAPolylineCurvedWithoutTheLattice) {
  // An L ending in small teeth: the teeth are corners (well above 6 % of the
  // diagonal) but too small for the coarsest lattice, so only the vertex count
  // can call it curved.
  const ShapeSample s = sample_of(polyline({{0, 0},
                                            {1000, 0},
                                            {1000, 1000},
                                            {950, 1200},
                                            {900, 1000},
                                            {850, 1200},
                                            {800, 1000},
                                            {750, 1200}},
                                           2));
  // The bounding box starts from the first point, not from 0, so it fits the figure wherever that
  // lies.
  double min_x = s[0].x, max_x = s[0].x, min_y = s[0].y, max_y = s[0].y;
  for (const Point& p : s) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  const double diagonal = std::hypot(max_x - min_x, max_y - min_y);
  std::vector<Point> scaled;
  for (const Point& p : s) scaled.push_back({p.x * 1000, p.y * 1000});
  // The points are scaled by 1000, so 120 * diagonal is 12 % of the figure's diagonal. The
  // assertion makes sure the pattern at this grid size stays short; otherwise the expectation
  // below could hold without the vertex count of eight being what decides.
  ASSERT_LT(trace_pattern_from_points(scaled, 120 * diagonal).size(), 12u);
  EXPECT_TRUE(is_shape_like(s));
}

TEST(MakeShapeSample, HorizontalStrokeHasNoHeight) {
  const ShapeSample line = sample_of(kLine);
  // The height is 0, so scaling must divide by the width; dividing by the height would give NaN,
  // which fails this comparison.
  for (const Point& p : line) EXPECT_EQ(p.y, 0);
  EXPECT_FALSE(is_shape_like(line));
}

}  // namespace
}  // namespace tw::recognition
