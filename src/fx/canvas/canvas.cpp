#include "fx/canvas/canvas.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace tw::fx {

std::int32_t saturating_int(float v) {
  // 2^31 is exact in float; every float below it truncates into range.
  constexpr float kTop = 2147483648.0f;
  if (!(v == v)) return 0;
  if (v >= kTop) return std::numeric_limits<std::int32_t>::max();
  if (v <= -kTop) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v);
}

float unit_clamp(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 1.0f ? v : 1.0f;
}

void clear(Canvas canvas) {
  std::ranges::fill(canvas.pixels, 0u);
}

}  // namespace tw::fx
