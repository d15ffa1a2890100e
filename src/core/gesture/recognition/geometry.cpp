/*
 * Compares magnitudes as doubles and widens before taking absolute values, so that a component of
 * INT32_MIN still has a valid magnitude.
 */
#include "core/gesture/recognition/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tw::recognition {

namespace {
std::int8_t sign_of(std::int32_t v) {
  return static_cast<std::int8_t>((v > 0) - (v < 0));
}
}  // namespace

Direction8 classify_direction(std::int32_t dx, std::int32_t dy) {
  const double ax = std::fabs(static_cast<double>(dx));
  const double ay = std::fabs(static_cast<double>(dy));
  // (5, 2) is horizontal, as 5 × 0.414 = 2.07 exceeds 2; (5, 3) meets neither test and is
  // diagonal.
  if (ax * kTan22_5 > ay) return {sign_of(dx), 0};
  if (ay * kTan22_5 > ax) return {0, sign_of(dy)};
  return {sign_of(dx), sign_of(dy)};
}

std::int64_t chebyshev_length(GridStep s) {
  return std::max(std::llabs(static_cast<std::int64_t>(s.dx)),
                  std::llabs(static_cast<std::int64_t>(s.dy)));
}

}  // namespace tw::recognition
