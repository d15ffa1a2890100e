// Trace patterns: a stroke drawn as the polyline of its direction changes on
// a 50-unit lattice (the `points` of a trace step), and the arrow text that
// names a list of steps. Comparing patterns with steps is in trace_match.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

// One lattice step per direction change.
inline constexpr std::int32_t kLatticeUnit = 50;

// Quantises `points` on a grid of `cell` pixels (below 1 or not a number acts
// as 1), simplifies the steps and returns the lattice polyline as
// x0, y0, x1, y1, … shifted so that the smallest x and y are 0. Empty when
// the stroke never moves a full cell; otherwise at least 4 integers.
std::vector<std::int32_t> trace_pattern_from_points(std::span<const Point> points, double cell);

// The lattice polyline of already simplified steps (see stroke_steps).
std::vector<std::int32_t> trace_pattern_from_steps(std::span<const GridStep> steps);

// One arrow per step (← ↑ → ↓ ↖ ↗ ↘ ↙, UTF-8) joined by single spaces; a
// (0, 0) step has no direction and adds nothing.
std::string arrow_text(std::span<const GridStep> steps);

}  // namespace tw::recognition
