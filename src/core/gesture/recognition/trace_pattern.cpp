/*
 * Rebuilds a stroke as a polyline that keeps the order of its directions but not their lengths,
 * and renders steps as arrows. Points first go through stroke_steps; then a change of direction
 * adds one 50-unit move from the previous lattice point, and a final pass shifts the polyline out
 * of the negative range.
 */
#include "core/gesture/recognition/trace_pattern.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/saturating.h"

namespace tw::recognition {

namespace {

// Indexed by (x + 1) * 3 + (y + 1) of a Direction8.
constexpr std::array<std::string_view, 9> kArrows = {
    "\u2196", "\u2190", "\u2199",  // x = -1: up-left, left, down-left
    "\u2191", "",       "\u2193",  // x =  0: up, none, down
    "\u2197", "\u2192", "\u2198",  // x = +1: up-right, right, down-right
};

}  // namespace

std::vector<std::int32_t> trace_pattern_from_points(std::span<const Point> points, double cell) {
  return trace_pattern_from_steps(stroke_steps(points, cell));
}

std::vector<std::int32_t> trace_pattern_from_steps(std::span<const GridStep> steps) {
  std::vector<std::int32_t> out;

  // Lattice points in 64 bits: a list of millions of steps must not wrap.
  struct LatticePoint {
    std::int64_t x, y;
  };
  std::vector<LatticePoint> lattice;
  Direction8 last{};
  for (const GridStep& s : steps) {
    const Direction8 d = classify_direction(s);
    // Repeated directions merge into one segment, so (3, 0), (1, 0), (0, 2) gives 0,0, 50,0,
    // 50,50. The empty test keeps the first step from being compared with the unset last.
    if (!lattice.empty() && d == last) continue;
    if (lattice.empty()) lattice.push_back({0, 0});
    const LatticePoint& prev = lattice.back();
    // The new point is built before push_back can reallocate and invalidate prev.
    lattice.push_back({prev.x + kLatticeUnit * d.x, prev.y + kLatticeUnit * d.y});
    last = d;
  }
  if (lattice.empty()) return out;

  // The lattice starts at (0, 0), so a stroke to the left goes negative: 0,0, -50,0 becomes 50,0,
  // 0,0 after the shift.
  std::int64_t min_x = lattice.front().x;
  std::int64_t min_y = lattice.front().y;
  for (const LatticePoint& p : lattice) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
  }
  out.reserve(lattice.size() * 2);
  for (const LatticePoint& p : lattice) {
    out.push_back(saturating_i32(static_cast<double>(p.x - min_x)));
    out.push_back(saturating_i32(static_cast<double>(p.y - min_y)));
  }
  return out;
}

std::string arrow_text(std::span<const GridStep> steps) {
  std::string out;
  for (const GridStep& s : steps) {
    const Direction8 d = classify_direction(s);
    // Right is (1, 0), giving 2 * 3 + 1 = 7; (0, 0) gives 4, the empty entry skipped below.
    const std::string_view arrow = kArrows[static_cast<std::size_t>((d.x + 1) * 3 + (d.y + 1))];
    if (arrow.empty()) continue;
    if (!out.empty()) out += ' ';
    out += arrow;
  }
  return out;
}

}  // namespace tw::recognition
