// Pixel arithmetic's one rounding: to the nearest 32-bit integer, halves away
// from zero, limited to the type's range (NaN gives the lowest value).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tw::numeric {

[[nodiscard]] inline std::int32_t nearest_i32(double v) {
  const double r = std::round(v);
  if (!(r > std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (r >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(r);
}

}  // namespace tw::numeric
