// Turning pointer positions into grid steps: the stroke quantiser that the
// engine feeds move by move, and the clean-up of one-cell jitter steps.
// Trace patterns built from the steps are in trace_pattern.h.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

struct StrokeQuantizer {
  std::vector<GridStep> steps;  // never holds (0, 0)
  double cell = 1.0;            // grid cell in pixels; below 1 or NaN acts as 1
  Point anchor;                 // where the current step began

  // Adds the move from `anchor` to `p` as a whole number of cells, merged
  // into the last step when the signs of both axes agree. A move shorter
  // than one cell, or one that rounds to (0, 0), changes nothing, so the
  // anchor never creeps; so does a point with a non-finite coordinate.
  void push_point(Point p);
};

// The steps a quantiser anchored at the first of `points` collects from the
// others, written to `out`, which must hold points.size() - 1 of them (the
// most there can be). Returns how many; for callers that must not allocate.
std::size_t quantize_steps(std::span<const Point> points, double cell, std::span<GridStep> out);

// Drops one-cell jitter steps (at the ends of a long stroke, and diagonal
// ones cut across a corner) and merges neighbours of equal direction, so
// that no two neighbours share a direction. Returns a new list; `steps` is
// not changed.
std::vector<GridStep> simplify_steps(std::span<const GridStep> steps);
// The same written to `out`, which must hold steps.size() steps and not
// overlap them; returns how many.
std::size_t simplify_steps(std::span<const GridStep> steps, std::span<GridStep> out);

// Quantises a whole stroke from its first point on a grid of `cell` pixels
// (below 1 or not a number acts as 1) and simplifies the steps.
std::vector<GridStep> stroke_steps(std::span<const Point> points, double cell);

}  // namespace tw::recognition
