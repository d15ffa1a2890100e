#include "core/shell/snip/selection.h"

#include <algorithm>
#include <cstdlib>

#include "core/gesture/recognition/saturating.h"

namespace tw::snip {

Rect hover_candidate(std::span<const Rect> windows, Point p, const BarScreen& screen) {
  const Rect monitor = monitor_at(screen.monitors, p, screen.virtual_screen).rect;
  const auto under = std::ranges::find_if(windows, [&](const Rect& w) { return contains(w, p); });
  if (under == windows.end()) return monitor;
  const Rect clipped = intersection(*under, monitor);
  return is_empty(clipped) ? monitor : clipped;
}

Rect spanned_rect(Point start, Point p, const Rect& virtual_screen) {
  if (is_empty(virtual_screen)) return {};
  const Point a = clamp_into(start, virtual_screen);
  const Point b = clamp_into(p, virtual_screen);
  const std::int64_t x0 = std::min(a.x, b.x);
  const std::int64_t y0 = std::min(a.y, b.y);
  return {std::min(a.x, b.x), std::min(a.y, b.y),
          clamp_to_i32(std::int64_t{std::max(a.x, b.x)} - x0 + 1),
          clamp_to_i32(std::int64_t{std::max(a.y, b.y)} - y0 + 1)};
}

bool past_drag_threshold(Point start, Point p, const BarScreen& screen) {
  const double scale = monitor_at(screen.monitors, p, screen.virtual_screen).scale;
  const std::int64_t d =
      std::max(std::abs(std::int64_t{p.x} - start.x), std::abs(std::int64_t{p.y} - start.y));
  return d >= recognition::round_to_i32(3 * scale);
}

}  // namespace tw::snip
