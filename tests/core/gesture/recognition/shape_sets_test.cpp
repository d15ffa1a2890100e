/*
 * Checks the measures taken over whole sets of stored templates: how consistent one set is, how
 * similar two sets are, and which score threshold a pair of sets calls for. Three figures, each
 * built on first use and then shared, supply the templates, and two helpers damage a copy to make
 * it unusable. Expected values that depend on the figures are computed from shape_similarity on a
 * single pair, so the tests check how pair scores are combined and not the scores themselves.
 */
#include "core/gesture/recognition/shape_sets.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/gesture/recognition/shape.h"
#include "support/strokes.h"

namespace tw::recognition {
namespace {

using Template = std::vector<std::int32_t>;
using Templates = std::vector<Template>;

Template stored(const std::vector<Point>& stroke) {
  // A function that returns a value cannot use ASSERT, so a failed stroke is recorded by EXPECT
  // and an empty template handed back.
  const std::optional<ShapeSample> sample = make_shape_sample(stroke);
  EXPECT_TRUE(sample.has_value());
  return sample ? sample_to_template(*sample) : Template{};
}

const Template& circle() {
  // Inside tw::recognition, testing:: finds tw::testing before the GoogleTest namespace. The
  // qualifier is needed because the local circle() hides the helper of the same name.
  static const Template t = stored(testing::circle({100, 100}, 80, 200));
  return t;
}

// The circle turned by 30°: only 20° of that are compensated.
const Template& turned_circle() {
  static const Template t =
      stored(testing::rotated(testing::circle({100, 100}, 80, 200), testing::degrees(30)));
  return t;
}

const Template& line() {
  static const Template t = stored(testing::polyline({{0, 0}, {300, 0}}, 5));
  return t;
}

// 128 values, one out of range.
Template out_of_range(Template t) {
  t[7] = 1001;
  return t;
}

Template cut_short(Template t) {
  // 126 values are 63 points, one fewer than a template needs.
  t.resize(126);
  return t;
}

TEST(ShapeSets, ConsistencyIsTheLowestPairOfUsableTemplates) {
  const double turned =
      shape_similarity(*template_points(circle()), *template_points(turned_circle()));
  // Were the turned circle to score 1, the table could not tell the lowest pair from the pair of
  // equal copies.
  ASSERT_LT(turned, 1.0);
  ASSERT_GT(turned, 0.5);

  struct Case {
    const char* name;
    Templates templates;
    std::optional<double> expected;
  };
  // Two copies and the turned circle form three pairs, scoring 1, turned and turned; the result is
  // the lowest, not their mean. With fewer than two usable templates there is no pair and so no
  // value.
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"one usable", {circle()}, std::nullopt},
      {"one usable beside unusable ones",
       {circle(), out_of_range(circle()), cut_short(circle())},
       std::nullopt},
      {"two copies", {circle(), circle()}, 1.0},
      {"copies and a turned one", {circle(), circle(), turned_circle()}, turned},
      {"unusable ones do not lower it", {circle(), out_of_range(line()), circle()}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> got = samples_consistency(c.templates);
    // ASSERT and not EXPECT: the comparison below reads c.expected, which must hold a value
    // whenever got does.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.expected);
    }
  }
}

// Two template sets and the value a function of both gives.
struct SetsCase {
  const char* name;
  Templates first;
  Templates second;
  double expected;
};

TEST(ShapeSets, SetSimilarityIsTheSmallerOfBothMeans) {
  const double line_to_circle =
      shape_similarity(*template_points(line()), *template_points(circle()));
  // Keeps the expected mean (1 + line_to_circle) / 2 below 0.95, clearly apart from the 1 that one
  // direction alone would give.
  ASSERT_LT(line_to_circle, 0.9);

  // In the last case the cut-short line is left out of the mean. Counted as 0, it would pull the
  // forward mean down to 0.5.
  const SetsCase cases[] = {
      {"empty first", {}, {circle()}, 0},
      {"empty second", {circle()}, {}, 0},
      {"only unusable", {out_of_range(circle())}, {circle()}, 0},
      {"same sets", {circle(), line()}, {circle(), line()}, 1},
      // Forward: the circle finds itself (1). Backward: the circle 1, the
      // line only the circle, so the mean is lower and wins.
      {"second larger", {circle()}, {circle(), line()}, (1 + line_to_circle) / 2},
      {"first larger", {circle(), line()}, {circle()}, (1 + line_to_circle) / 2},
      {"unusable skipped", {circle(), cut_short(line())}, {circle()}, 1},
  };
  for (const SetsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(sample_set_similarity(c.first, c.second), c.expected);
  }
}

TEST(ShapeSets, ThresholdRisesWithAnyStraightTemplate) {
  // One usable straight template in either set is enough for the stricter 0.801. Without one, even
  // with no templates at all, 0.687 holds.
  const SetsCase cases[] = {
      {"both empty", {}, {}, 0.687},
      {"one straight line", {line()}, {}, 0.801},
      {"straight line in the second set", {circle()}, {line()}, 0.801},
      {"curved only", {circle()}, {turned_circle()}, 0.687},
      {"unusable straight line skipped",
       {circle(), out_of_range(line())},
       {cut_short(line())},
       0.687},
  };
  for (const SetsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(shape_threshold(c.first, c.second), c.expected);
  }
}

}  // namespace
}  // namespace tw::recognition
