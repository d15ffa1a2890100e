// Corner finding: a second segmentation of a raw stroke into straight pieces
// between corners, each turned into one grid step of a pure compass
// direction. The binding matcher retries unmatched strokes with these steps.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

// Splits `points` at corners (where the path leaves the chord between two
// corners, or turns back along it), removes short and 45°-jagged segments,
// and returns one step per remaining segment in cells of `cell` pixels
// (below 1 or not a number acts as 1), each at least one cell long. Empty
// when the stroke's bounding box, ignoring non-finite coordinates, is
// smaller than a cell. Uses explicit stacks; memory is linear in the input.
std::vector<GridStep> find_corner_steps(std::span<const Point> points, double cell);

// Whether the segment from the point of corner i to that of corner i + 1
// turns more than 75° away from (dx, dy). False when either has no length or
// a coordinate is not a number, and when an index falls outside its list.
bool segment_leaves_direction(std::size_t i, std::span<const std::size_t> corners,
                              std::span<const Point> points, double dx, double dy);

}  // namespace tw::recognition
