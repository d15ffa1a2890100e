/*
 * Derives pixel thresholds and the label time from settings, using whole-number division.
 */
#include "engine/input/thresholds.h"

#include <algorithm>
#include <cstdlib>

namespace tw::engine {

std::int64_t jitter_px(std::uint32_t min_stroke_px) {
  return std::max<std::int64_t>(min_stroke_px / 3, 6);
}

std::int64_t start_threshold_px(std::uint32_t min_stroke_px) {
  // A setting of 30 gives jitter 10 and start 15; a setting of 10 gives 6 for both, as its half,
  // 5, is below the jitter.
  return std::max<std::int64_t>(jitter_px(min_stroke_px), min_stroke_px / 2);
}

std::chrono::milliseconds label_duration(std::uint32_t hold_ms) {
  return std::clamp(std::chrono::milliseconds(hold_ms), kLabelMin, kLabelMax);
}

std::int64_t chebyshev_px(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by) {
  const std::int64_t dx = std::llabs(std::int64_t{ax} - bx);
  const std::int64_t dy = std::llabs(std::int64_t{ay} - by);
  return std::max(dx, dy);
}

}  // namespace tw::engine
