/*
 * Checks how a winner is picked among candidate positions for one normalised stroke: the best
 * score has to reach a limit that depends on the stroke and lead the runner-up by a margin. The
 * table tests build their templates backwards, turning the sample by the angle that yields a
 * wanted score. The last test generates random candidate lists and compares the result with a
 * plain reference that scores each template exactly. The curved and straight samples are built
 * once, before the tests run, and shared by them.
 */
#include "core/gesture/recognition/shape_choice.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <span>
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

// value() throws when the stroke cannot be normalised, so a broken fixture stops the run instead
// of passing an empty sample on.
std::vector<Point> sample_points(const std::vector<Point>& stroke) {
  const ShapeSample s = make_shape_sample(stroke).value();
  return {s.begin(), s.end()};
}

// The two samples fall under different accept limits: 0.687 for the curved one, 0.801 for the
// straight one.
const std::vector<Point> kCurved = sample_points(circle({0, 0}, 100, 90));
const std::vector<Point> kStraight = sample_points(polyline({{0, 0}, {200, 0}}, 5));

// The stored sample turned so that it scores `score` against the original:
// 20° of the turn are compensated, each further 0.9° costs 0.01.
Template scoring(const std::vector<Point>& sample, double score) {
  Template out;
  // For a score of 0.93 the turn is 20 + 0.07 * 90 = 26.3°; the 6.3° left after compensation cost
  // 6.3 / 90 = 0.07.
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
    // Owns the templates and outlives the candidate list that the loop below builds from it.
    std::vector<std::pair<std::size_t, Templates>> entries;
    bool found;
    // Checked for refused choices too: the best scorer's position is reported even when found is
    // false.
    std::size_t position;
    double score;
  };
  // A lone candidate has a runner-up of 0, so the limit alone decides: 0.70 passes 0.687, while
  // 0.78 misses 0.801 and 0.82 reaches it. With two positions the lead counts as well: 0.93 - 0.91
  // = 0.02 is under the margin of 0.04. In the last case 126 values are one point short of the 128
  // a template needs, and a candidate without templates also scores 0, so the first position stays
  // the best.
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
    // Rounding the templates to thousandths moves a coordinate by up to 0.0005, which shifts the
    // angle and so the score a little away from the requested one.
    EXPECT_NEAR(got.score, c.score, 0.002);
  }
}

TEST(ChooseShape, OutOfRangeValueScoresZero) {
  Template t = scoring(kCurved, 1.0);
  // A requested score of 1.0 means a turn of exactly 20°, the edge of what is compensated.
  // Rounding may push it slightly past, hence a bound of 0.99 instead of equality with 1.
  EXPECT_GT(choose_shape(kCurved, std::vector<ShapeCandidate>{{0, Templates{t}}}).score, 0.99);
  // One step beyond the range of -1000 to 1000. A single such value voids the whole template,
  // although the other 127 still match.
  t[7] = 1001;
  const Templates bad = {t};
  const ShapeChoice got = choose_shape(kCurved, std::vector<ShapeCandidate>{{0, bad}});
  EXPECT_FALSE(got.found);
  EXPECT_EQ(got.score, 0);
}

TEST(ChooseShape, UnusableSampleOrNoCandidatesFindNothing) {
  const Templates good = {scoring(kCurved, 1.0)};
  const std::vector<ShapeCandidate> candidates = {{0, good}};
  // 63 points, one fewer than a sample has.
  const std::vector<Point> short_sample(kCurved.begin(), kCurved.end() - 1);
  // The right number of points, but without extent there is no direction to compare.
  const std::vector<Point> origin(64, Point{0, 0});
  EXPECT_FALSE(choose_shape(short_sample, candidates).found);
  EXPECT_FALSE(choose_shape(origin, candidates).found);
  EXPECT_FALSE(choose_shape(kCurved, {}).found);
  // The same candidates match the full sample, so the refusals above come from the sample or the
  // empty list and not from the template.
  EXPECT_TRUE(choose_shape(kCurved, candidates).found);
}

// The choice as defined: every template scored exactly, the first candidate
// the best and the runner-up 0, a later one of another position taking the
// lead only with a higher score, then the limit and the margin.
ShapeChoice choice_by_scoring_everything(const std::vector<Point>& sample,
                                         std::span<const ShapeCandidate> candidates) {
  const std::optional<PreparedFigure> figure = prepare_figure(sample);
  if (candidates.empty() || !figure) return {};
  const auto score = [&](const ShapeCandidate& c) {
    // Starting from 0 gives a candidate without templates the score 0, the same as one whose
    // templates are unusable.
    double best = 0;
    for (const Template& t : c.templates) best = std::max(best, template_similarity(*figure, t));
    return best;
  };
  // found is provisional here; the last step overwrites it once the runner-up is known.
  ShapeChoice best{true, candidates[0].position, score(candidates[0])};
  double runner_up = 0;
  // subspan(1) needs at least one element, which the early return above guarantees.
  for (const ShapeCandidate& c : candidates.subspan(1)) {
    const double s = score(c);
    // A further candidate of the leading position can raise the best score but must not become the
    // runner-up, or a position would compete with itself.
    if (c.position == best.position) {
      best.score = std::max(best.score, s);
    } else if (s > best.score) {
      // The old best has to be saved before it is overwritten. It is at least as high as the
      // previous runner-up, so no maximum is needed: scores 0.8, 0.7, 0.9 at three positions leave
      // a runner-up of 0.7, then 0.8, and a lead of 0.1.
      runner_up = best.score;
      best.position = c.position;
      best.score = s;
    } else {
      // An equal score at another position lands here too. The earlier position keeps the lead,
      // but the lead is then 0 and the margin refuses it.
      runner_up = std::max(runner_up, s);
    }
  }
  const ShapeLimits limits = shape_limits_of(sample);
  best.found = best.score >= limits.accept && best.score - runner_up >= limits.margin;
  return best;
}

TEST(ChooseShape, AgreesWithScoringEveryTemplateExactly) {
  // Random scopes built to land on the edges the quick ranking must get
  // right: copies of one template under several positions (ties), turns of
  // the same score to either side (near ties), perfect matches, leads just
  // around the margin, scores around both limits, empty candidates.
  std::mt19937 rng(20240611);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  // Gives 0 to n - 1, so n must be at least 1.
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<std::vector<Point>> samples = {kCurved, kStraight};
  // These six strokes join the two fixed samples; the pick(8) calls below rely on that total of
  // eight.
  for (int k = 0; k < 6; ++k) {
    std::vector<Point> wobbly;
    for (int j = 0; j < 70; ++j) {
      const double a = 0.09 * j * (k + 1);
      wobbly.push_back({j * 6.0 + 25 * std::sin(a), 40 * std::cos(a * 0.7) + k * j});
    }
    samples.push_back(sample_points(wobbly));
  }
  const auto turned = [](const std::vector<Point>& sample, double turn) {
    Template out;
    for (const Point& p : rotated(sample, turn)) {
      // A sample's longer side is 1, so a point lies at most √2 from the centre, and 700 * √2 is
      // about 990. A turn by whatever angle thus stays within ±1000, and the smaller scale does
      // not affect the score.
      out.push_back(static_cast<std::int32_t>(std::lround(p.x * 700)));
      out.push_back(static_cast<std::int32_t>(std::lround(p.y * 700)));
    }
    return out;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::vector<Point>& sample = samples[static_cast<std::size_t>(pick(8))];
    const std::vector<Point>& other = samples[static_cast<std::size_t>(pick(8))];
    std::vector<std::pair<std::size_t, Templates>> entries;
    std::vector<Template> made;
    const int count = 1 + pick(6);
    // Gives the cases that build on the previous turn a starting value before the first template
    // exists.
    double last_turn = degrees(uniform(0, 60));
    for (int e = 0; e < count; ++e) {
      Templates templates;
      const int n = pick(4);
      for (int j = 0; j < n; ++j) {
        double turn = 0;
        switch (pick(8)) {
          case 0:  // perfect within the free ±20°
            turn = degrees(uniform(-19, 19));
            break;
          case 1:  // the same score turned the other way
            turn = -last_turn;
            break;
          case 2:  // a lead of about the margin: 0.04 of 90°
            turn = last_turn + degrees(3.6 + uniform(-1e-4, 1e-4));
            break;
          case 3:  // around the limits 0.687 and 0.801
            // 0.687 needs a turn of 20 + 0.313 * 90 = 48.17° and 0.801 one of 37.91°. The jitter
            // of 0.01° moves the score by about 0.0001, to either side of the limit.
            turn = degrees(20 + (1 - (pick(2) ? 0.687 : 0.801)) * 90 + uniform(-0.01, 0.01));
            break;
          case 4:
            if (!made.empty()) {
              templates.push_back(
                  made[static_cast<std::size_t>(pick(static_cast<int>(made.size())))]);
              // Goes on with the next template of the loop, skipping the code after the switch:
              // last_turn keeps its value and the copy is not added to made again. With nothing
              // made yet, the case falls through to a random turn.
              continue;
            }
            [[fallthrough]];
          default:
            turn = degrees(uniform(-180, 180));
        }
        last_turn = turn;
        // About one template in three comes from the other sample, which may happen to be the same
        // one.
        made.push_back(turned(pick(3) ? sample : other, turn));
        templates.push_back(made.back());
      }
      // Four positions for up to six candidates, so positions repeat within a round.
      entries.emplace_back(static_cast<std::size_t>(pick(4)), std::move(templates));
    }
    std::vector<ShapeCandidate> candidates;
    for (const auto& [position, templates] : entries) candidates.push_back({position, templates});
    const ShapeChoice got = choose_shape(sample, candidates);
    const ShapeChoice want = choice_by_scoring_everything(sample, candidates);
    // Exact comparison of the scores is intended: the chosen score must be the exact one, not an
    // estimate used for ranking.
    if (got.found != want.found || got.position != want.position || got.score != want.score) {
      ADD_FAILURE() << "round " << round << ": got " << got.found << " " << got.position << " "
                    << got.score << ", want " << want.found << " " << want.position << " "
                    << want.score;
      // Stops at the first differing round; the constant seed lets that round be reached again.
      return;
    }
  }
}

}  // namespace
}  // namespace tw::recognition
