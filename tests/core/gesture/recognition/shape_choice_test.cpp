#include "core/gesture/recognition/shape_choice.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/gesture/recognition/shape.h"
#include "support/strokes.h"

namespace tw::recognition {
namespace {

using Template = std::vector<std::int32_t>;
using Templates = std::vector<Template>;
using tw::testing::circle;
using tw::testing::degrees;
using tw::testing::polyline;
using tw::testing::rotated;

std::vector<Point> sample_points(const std::vector<Point>& stroke) {
  const ShapeSample s = make_shape_sample(stroke).value();
  return {s.begin(), s.end()};
}

const std::vector<Point> kCurved = sample_points(circle({0, 0}, 100, 90));
const std::vector<Point> kStraight = sample_points(polyline({{0, 0}, {200, 0}}, 5));

// The stored sample turned so that it scores `score` against the original:
// 20° of the turn are compensated, each further 0.9° costs 0.01.
Template scoring(const std::vector<Point>& sample, double score) {
  Template out;
  for (const Point& p : rotated(sample, degrees(20 + (1 - score) * 90))) {
    out.push_back(static_cast<std::int32_t>(std::lround(p.x * 1000)));
    out.push_back(static_cast<std::int32_t>(std::lround(p.y * 1000)));
  }
  return out;
}

TEST(ChooseShape, NeedsTheLimitAndTheMarginOverTheRunnerUp) {
  struct Case {
    const char* name;
    const std::vector<Point>* sample;
    std::vector<std::pair<std::size_t, Templates>> entries;
    bool found;
    std::size_t position;
    double score;
  };
  const Case cases[] = {
      {"clear winner",
       &kCurved,
       {{0, {scoring(kCurved, 0.6)}}, {1, {scoring(kCurved, 0.93)}}},
       true,
       1,
       0.93},
      {"lead 0.02 is too small",
       &kCurved,
       {{0, {scoring(kCurved, 0.93)}}, {1, {scoring(kCurved, 0.91)}}},
       false,
       0,
       0.93},
      {"lead 0.03 is too small",
       &kCurved,
       {{3, {scoring(kCurved, 0.87)}}, {4, {scoring(kCurved, 0.90)}}},
       false,
       4,
       0.90},
      {"same position raises the best instead of trailing it",
       &kCurved,
       {{2, {scoring(kCurved, 0.85)}}, {2, {scoring(kCurved, 0.80)}}},
       true,
       2,
       0.85},
      {"best template of a candidate counts",
       &kCurved,
       {{0, {scoring(kCurved, 0.5), scoring(kCurved, 0.95)}}, {1, {scoring(kCurved, 0.8)}}},
       true,
       0,
       0.95},
      {"curved stroke accepts 0.70", &kCurved, {{0, {scoring(kCurved, 0.70)}}}, true, 0, 0.70},
      {"straight stroke refuses 0.78",
       &kStraight,
       {{0, {scoring(kStraight, 0.78)}}},
       false,
       0,
       0.78},
      {"straight stroke accepts 0.82",
       &kStraight,
       {{0, {scoring(kStraight, 0.82)}}},
       true,
       0,
       0.82},
      {"invalid templates score 0", &kCurved, {{0, {Template(126, 0)}}, {1, {}}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ShapeCandidate> candidates;
    for (const auto& [position, templates] : c.entries) candidates.push_back({position, templates});
    const ShapeChoice got = choose_shape(*c.sample, candidates);
    EXPECT_EQ(got.found, c.found);
    EXPECT_EQ(got.position, c.position);
    EXPECT_NEAR(got.score, c.score, 0.002);
  }
}

TEST(ChooseShape, OutOfRangeValueScoresZero) {
  Template t = scoring(kCurved, 1.0);
  EXPECT_GT(choose_shape(kCurved, std::vector<ShapeCandidate>{{0, Templates{t}}}).score, 0.99);
  t[7] = 1001;
  const Templates bad = {t};
  const ShapeChoice got = choose_shape(kCurved, std::vector<ShapeCandidate>{{0, bad}});
  EXPECT_FALSE(got.found);
  EXPECT_EQ(got.score, 0);
}

TEST(ChooseShape, UnusableSampleOrNoCandidatesFindNothing) {
  const Templates good = {scoring(kCurved, 1.0)};
  const std::vector<ShapeCandidate> candidates = {{0, good}};
  const std::vector<Point> short_sample(kCurved.begin(), kCurved.end() - 1);
  const std::vector<Point> origin(64, Point{0, 0});
  EXPECT_FALSE(choose_shape(short_sample, candidates).found);
  EXPECT_FALSE(choose_shape(origin, candidates).found);
  EXPECT_FALSE(choose_shape(kCurved, {}).found);
  EXPECT_TRUE(choose_shape(kCurved, candidates).found);
}

}  // namespace
}  // namespace tw::recognition
