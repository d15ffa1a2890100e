/*
 * Turns lists of stored templates into samples with template_points, which drops invalid ones,
 * then scores the samples pairwise or asks for their acceptance limits. Nothing is kept between
 * calls. Pairwise scoring calls shape_similarity once per pair, so its cost grows with the product
 * of the list lengths.
 */
#include "core/gesture/recognition/shape_sets.h"

#include <algorithm>
#include <cstddef>

#include "core/gesture/recognition/shape.h"

namespace tw::recognition {

std::optional<double> samples_consistency(std::span<const std::vector<std::int32_t>> templates) {
  const std::vector<ShapeSample> samples = template_points(templates);
  if (samples.size() < 2) return std::nullopt;
  // 1 is the top of the similarity range, so a pair can only keep or lower it.
  double lowest = 1;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    for (std::size_t j = i + 1; j < samples.size(); ++j) {
      lowest = std::min(lowest, shape_similarity(samples[i], samples[j]));
    }
  }
  return lowest;
}

double sample_set_similarity(std::span<const std::vector<std::int32_t>> first,
                             std::span<const std::vector<std::int32_t>> second) {
  const std::vector<ShapeSample> a = template_points(first);
  const std::vector<ShapeSample> b = template_points(second);
  if (a.empty() || b.empty()) return 0;
  // The similarity is symmetric (turning b onto a by θ is turning a onto b by
  // -θ), so each pair is scored once and serves both directions.
  std::vector<double> best_of_b(b.size(), 0.0);
  double forward = 0;
  for (const ShapeSample& sample : a) {
    double best = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const double similarity = shape_similarity(sample, b[j]);
      best = std::max(best, similarity);
      best_of_b[j] = std::max(best_of_b[j], similarity);
    }
    forward += best;
  }
  double backward = 0;
  for (double best : best_of_b) backward += best;
  // With two first templates scoring 0.9 and 0.5 against a single second one, forward is 1.4 / 2 =
  // 0.7 and backward 0.9 / 1 = 0.9, giving 0.7. The smaller mean lets a poorly matched extra
  // template count.
  return std::min(forward / static_cast<double>(a.size()),
                  backward / static_cast<double>(b.size()));
}

double shape_threshold(std::span<const std::vector<std::int32_t>> first,
                       std::span<const std::vector<std::int32_t>> second) {
  double threshold = kShapeAcceptCurved;
  for (const auto list : {first, second}) {
    for (const ShapeSample& sample : template_points(list)) {
      threshold = std::max(threshold, shape_limits_of(sample).accept);
    }
  }
  return threshold;
}

}  // namespace tw::recognition
