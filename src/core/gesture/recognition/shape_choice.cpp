#include "core/gesture/recognition/shape_choice.h"

#include <algorithm>
#include <cmath>

#include "core/gesture/recognition/shape.h"

namespace tw::recognition {

namespace {

double candidate_score(const PreparedFigure& sample, const ShapeCandidate& c) {
  double best = 0;
  for (const std::vector<std::int32_t>& t : c.templates) {
    const double s = template_similarity(sample, t);
    if (!std::isnan(s)) best = std::max(best, s);
  }
  return best;
}

}  // namespace

ShapeChoice choose_shape(std::span<const Point> sample,
                         std::span<const ShapeCandidate> candidates) {
  const std::optional<PreparedFigure> prepared = prepare_figure(sample);
  if (candidates.empty() || !prepared) return {};
  ShapeChoice best{true, candidates.front().position,
                   candidate_score(*prepared, candidates.front())};
  double runner_up = 0;
  for (const ShapeCandidate& c : candidates.subspan(1)) {
    const double score = candidate_score(*prepared, c);
    if (c.position == best.position) {
      best.score = std::max(best.score, score);
    } else if (score > best.score) {
      runner_up = best.score;
      best.position = c.position;
      best.score = score;
    } else {
      runner_up = std::max(runner_up, score);
    }
  }
  const ShapeLimits limits = shape_limits_of(sample);
  best.found = best.score >= limits.accept && best.score - runner_up >= limits.margin;
  return best;
}

}  // namespace tw::recognition
