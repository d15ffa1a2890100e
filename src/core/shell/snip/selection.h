// Choosing the capture region before it is fixed: the window or monitor
// under the pointer, the rectangle a drag spans, and how far the pointer
// must move before a press becomes a drag.
#pragma once

#include <cstdint>
#include <span>

#include "core/shell/snip/bar_layout.h"
#include "core/shell/snip/geometry.h"

namespace tw::snip {

// The topmost window rectangle under `p` clipped to p's monitor (the
// monitor itself when that leaves nothing or no window is there).
Rect hover_candidate(std::span<const Rect> windows, Point p, const BarScreen& screen);
// The rectangle from `start` to `p`, both ends included, inside the
// virtual screen.
Rect spanned_rect(Point start, Point p, const Rect& virtual_screen);
// Whether `p` is far enough from `start` (the larger axis distance) to be a
// drag: round(3 × the scale at p) pixels.
bool past_drag_threshold(Point start, Point p, const BarScreen& screen);

}  // namespace tw::snip
