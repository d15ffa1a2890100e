// The value types of stroke recognition (stroke points, grid steps, the eight
// compass directions) and the one rule that gives a vector its direction.
// Algorithms over them live in the other headers of this unit.
#pragma once

#include <cmath>
#include <cstdint>

namespace tw::recognition {

// A stroke point in screen pixels; x grows to the right, y downward.
struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A move on the grid, in cells.
struct GridStep {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  friend bool operator==(const GridStep&, const GridStep&) = default;
};

// A pair of signs, each -1, 0 or +1: (1, 0) right, (0, 1) down; (0, 0) none.
struct Direction8 {
  std::int8_t x = 0;
  std::int8_t y = 0;
  friend bool operator==(const Direction8&, const Direction8&) = default;
};

// tan 22.5°: a component counts when it is more than this times the other.
inline constexpr double kTan22_5 = 0.41421356237309503;

// Classifies (dx, dy) into one of eight 45° cones; a vector exactly on a cone
// boundary counts as diagonal, and (0, 0) gives (0, 0).
Direction8 classify_direction(std::int32_t dx, std::int32_t dy);
inline Direction8 classify_direction(GridStep s) {
  return classify_direction(s.dx, s.dy);
}

// The grid cell actually used for `cell` pixels: below 1, or not a number,
// acts as 1.
inline double effective_cell(double cell) {
  return cell >= 1.0 ? cell : 1.0;
}

// The larger of |dx| and |dy|, widened so that INT32_MIN does not overflow.
std::int64_t chebyshev_length(GridStep s);

// The length of (x, y): the value of std::hypot, inline, so that a stroke
// does not pay a library call per segment. Within the exponents where the
// squares are safe it takes the square root and corrects it once (Borges'
// correction, as the C library does); elsewhere it calls std::hypot.
inline double vector_length(double x, double y) {
  x = std::fabs(x), y = std::fabs(y);
  const double ax = x < y ? y : x;
  const double ay = x < y ? x : y;
  if (ay == 0) return ax;
  if (!(ax <= 0x1p500 && ay >= 0x1p-500)) return std::hypot(ax, ay);  // also infinity and NaN
  const double h = std::sqrt(ax * ax + ay * ay);
  // Both forms of the correction, then one chosen: the choice follows the
  // stroke's turns too erratically for a branch.
  const double near = h - ay, far = h - ax;
  const double near_correction = ax * (2.0 * near - ax) + (near - 2.0 * (ax - ay)) * near;
  const double far_correction = 2.0 * far * (ax - 2.0 * ay) + ((4.0 * far - ay) * ay + far * far);
  return h - (h <= 2.0 * ay ? near_correction : far_correction) / (2.0 * h);
}

}  // namespace tw::recognition
