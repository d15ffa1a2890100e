/*
 * Clamping and the NaN rule sit in saturating_i32 alone; rounding and adding work in doubles and
 * finish there.
 */
#include "core/gesture/recognition/saturating.h"

#include <cmath>
#include <limits>

namespace tw::recognition {

std::int32_t saturating_i32(double v) {
  using Limits = std::numeric_limits<std::int32_t>;
  if (std::isnan(v)) return 0;
  // The range tests must come before the cast, which is undefined for values outside int32.
  if (v <= static_cast<double>(Limits::min())) return Limits::min();
  if (v >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<std::int32_t>(v);
}

std::int32_t round_to_i32(double v) {
  return saturating_i32(std::round(v));
}

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
  // Every int32 sum is exact in a double.
  return saturating_i32(static_cast<double>(a) + static_cast<double>(b));
}

}  // namespace tw::recognition
