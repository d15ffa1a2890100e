#include "core/gesture/recognition/shape_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/gesture/recognition/shape.h"

namespace tw::recognition {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();
// Within this of each other two estimates may rank either way.
constexpr double kNear = 2 * kCosineEstimateError;
// Room for rounding in the similarity worked out from a bound of a cosine.
constexpr double kRounding = 1e-12;

// A candidate's templates by estimated cosine: the best two, and the top one.
struct Estimate {
  double best = kNone;
  double second = kNone;
  const std::vector<std::int32_t>* top = nullptr;
};

Estimate estimate(const PreparedFigure& sample, const ShapeCandidate& c) {
  Estimate e;
  for (const std::vector<std::int32_t>& t : c.templates) {
    const std::optional<double> v = estimated_cosine(sample, t);
    if (!v) continue;  // scores 0
    if (*v > e.best) {
      e.second = e.best, e.best = *v, e.top = &t;
    } else {
      e.second = std::max(e.second, *v);
    }
  }
  return e;
}

// A similarity that is not a number is ignored.
double exact_similarity(const PreparedFigure& sample, std::span<const std::int32_t> t) {
  const double s = template_similarity(sample, t);
  return std::isnan(s) ? 0 : s;
}

// The best similarity of the candidate's templates (invalid ones score 0).
double candidate_score(const PreparedFigure& sample, const ShapeCandidate& c) {
  double best = 0;
  for (const std::vector<std::int32_t>& t : c.templates) {
    best = std::max(best, exact_similarity(sample, t));
  }
  return best;
}

// The same, scoring only the top template when no other comes near it: a
// lower cosine never gives a higher similarity.
double candidate_score(const PreparedFigure& sample, const ShapeCandidate& c, const Estimate& e) {
  if (e.top && e.second < e.best - kNear) return exact_similarity(sample, *e.top);
  return candidate_score(sample, c);
}

// Whether `score` reaches the sample's limit; the curvature test only runs
// when the score lies between the two limits.
bool reaches_limit(double score, std::span<const Point> sample) {
  if (score >= kShapeAcceptStraight) return true;
  if (score < kShapeAcceptCurved) return false;
  return score >= shape_limits_of(sample).accept;
}

}  // namespace

// The exact choice makes the best score the highest of all, its position that
// of the first candidate reaching it, and the runner-up the highest score of
// the other positions. Estimates leave out the candidates that fall short of
// the leader by more than their error; only the rest, and a close rival for
// the runner-up, are scored exactly.
ShapeChoice choose_shape(std::span<const Point> sample,
                         std::span<const ShapeCandidate> candidates) {
  const std::optional<PreparedFigure> figure = prepare_figure(sample);
  if (candidates.empty() || !figure) return {};
  std::vector<Estimate> estimates;
  estimates.reserve(candidates.size());
  for (const ShapeCandidate& c : candidates) estimates.push_back(estimate(*figure, c));

  const double error = kCosineEstimateError;
  double lead = kNone;
  for (const Estimate& e : estimates) lead = std::max(lead, e.best);
  // A cosine lower than the leader's by more than the error gives a lower
  // similarity, so the best is among the candidates estimated within 3
  // errors; near a cosine of 0 every similarity is 0 and all are scored.
  const double contenders = lead > 2 * error ? lead - 3 * error : kNone;
  ShapeChoice best{false, 0, -1};
  std::vector<double> exact(candidates.size(), -1);  // -1: not scored
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (estimates[i].best < contenders) continue;
    exact[i] = candidate_score(*figure, candidates[i], estimates[i]);
    if (exact[i] > best.score) best.score = exact[i], best.position = candidates[i].position;
  }
  if (!reaches_limit(best.score, sample)) return best;

  double runner_up = 0;  // over the scored candidates of other positions
  double rival = kNone;  // the best estimate among the others
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].position == best.position) continue;
    if (exact[i] >= 0) {
      runner_up = std::max(runner_up, exact[i]);
    } else {
      rival = std::max(rival, estimates[i].best);
    }
  }
  if (rival != kNone) {
    // Bounds of the rival's score from its estimate often settle the margin.
    const double high = similarity_of_cosine(std::min(rival + error, 1.0)) + kRounding;
    const double low = similarity_of_cosine(std::max(rival - error, -1.0)) - kRounding;
    if (best.score - std::max(runner_up, high) >= kShapeMargin) {
      best.found = true;
      return best;
    }
    if (best.score - std::max(runner_up, low) < kShapeMargin) return best;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].position != best.position && exact[i] < 0 &&
          estimates[i].best >= rival - kNear) {
        runner_up = std::max(runner_up, candidate_score(*figure, candidates[i], estimates[i]));
      }
    }
  }
  best.found = best.score - runner_up >= kShapeMargin;
  return best;
}

}  // namespace tw::recognition
