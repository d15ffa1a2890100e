// The stroke's point list, the gesture box variables made from it, and the
// step text of log lines ("→30 ↓20").
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/gesture/recognition/geometry.h"
#include "core/action/vars/expand.h"

namespace tw::engine {

inline constexpr std::size_t kMaxStrokePoints = 2048;

// Appends `p` unless it lies closer than 2 pixels to the last point; a full
// list (2048) first keeps only its even-indexed points, so the press point
// stays first.
void append_stroke_point(std::vector<recognition::Point>& points, recognition::Point p);

// Sets TW_GESTURE_LEFT/TOP/RIGHT/BOTTOM to the bounding box of `points`
// (points with a coordinate that is not a number are ignored), each rounded
// half away from zero and saturated to 64 bits. Nothing without such points.
void add_gesture_box(vars::Variables& variables, std::span<const recognition::Point> points);

// Each step as its arrow and its Chebyshev length in cells, joined by
// single spaces.
std::string step_text(std::span<const recognition::GridStep> steps);

// The points as "x,y x,y …", each coordinate the nearest whole number.
std::string points_text(std::span<const recognition::Point> points);

}  // namespace tw::engine
