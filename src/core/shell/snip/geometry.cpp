/*
 * Integer rectangle and point arithmetic for the capture editor: hit testing, moving, resizing,
 * differences and monitor lookup. A rectangle covers x up to but not including x + width, so
 * right_end and bottom_end lie one past the last pixel, while far_corner and from_edges work with
 * the last pixel itself. Sums are widened to 64 bits and go through clamp_to_i32 on the way back.
 * Dragging and nudging share moved_start and drag_rect, so both keep to the bounds in the same
 * way.
 */
#include "core/shell/snip/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/gesture/recognition/saturating.h"
#include "core/shell/snip/tool_bar.h"

namespace tw::snip {

namespace {

using std::int64_t;

// Edges are inclusive and may come in either order: left 10 and right 5 give x 5 and width 6.
Rect from_edges(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {clamp_to_i32(std::min(left, right)), clamp_to_i32(std::min(top, bottom)),
          clamp_to_i32(std::abs(right - left) + 1), clamp_to_i32(std::abs(bottom - top) + 1)};
}

// One axis of a move: the new start, kept so the length stays in bounds.
std::int32_t moved_start(std::int32_t start, int64_t delta, std::int32_t length,
                         std::int32_t bounds_start, std::int32_t bounds_length) {
  return fit_start(start + delta, length, bounds_start, int64_t{bounds_start} + bounds_length);
}

// Gives -1 for the start edge, 1 for the end edge and 0 when both are out of reach. A tie goes to
// the start edge.
std::int8_t nearer_edge(int64_t to_start, int64_t to_end, std::int32_t tolerance) {
  if (std::min(to_start, to_end) > tolerance) return 0;
  return to_end < to_start ? 1 : -1;
}

}  // namespace

int64_t right_end(const Rect& r) {
  return int64_t{r.x} + r.width;
}
int64_t bottom_end(const Rect& r) {
  return int64_t{r.y} + r.height;
}

std::int32_t fit_start(int64_t start, int64_t length, int64_t lo, int64_t end) {
  // The lower limit is applied last, so it wins when the length does not fit: start 50 and length
  // 200 in 0 to 100 give -100, then 0.
  return clamp_to_i32(std::max(std::min(start, end - length), lo));
}

std::int32_t clamp_to_i32(int64_t v) {
  return static_cast<std::int32_t>(std::clamp<int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max()));
}

bool is_empty(const Rect& r) {
  return r.width < 1 || r.height < 1;
}

bool contains(const Rect& r, Point p) {
  return r.x <= p.x && p.x < right_end(r) && r.y <= p.y && p.y < bottom_end(r);
}

Rect intersection(const Rect& a, const Rect& b) {
  const int64_t x0 = std::max(a.x, b.x);
  const int64_t y0 = std::max(a.y, b.y);
  const int64_t x1 = std::min(right_end(a), right_end(b));
  const int64_t y1 = std::min(bottom_end(a), bottom_end(b));
  // Rectangles that only touch have x0 == x1 or y0 == y1 and count as apart. Past this test both
  // differences are positive.
  if (is_empty(a) || is_empty(b) || x0 >= x1 || y0 >= y1) return {};
  return {clamp_to_i32(x0), clamp_to_i32(y0), clamp_to_i32(x1 - x0), clamp_to_i32(y1 - y0)};
}

Rect union_of(const Rect& a, const Rect& b) {
  // An empty rectangle is left out altogether, so its position cannot stretch the result.
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  const int64_t x0 = std::min(a.x, b.x);
  const int64_t y0 = std::min(a.y, b.y);
  return {clamp_to_i32(x0), clamp_to_i32(y0),
          clamp_to_i32(std::max(right_end(a), right_end(b)) - x0),
          clamp_to_i32(std::max(bottom_end(a), bottom_end(b)) - y0)};
}

Point far_corner(const Rect& r) {
  return {clamp_to_i32(right_end(r) - 1), clamp_to_i32(bottom_end(r) - 1)};
}

Point clamp_into(Point p, const Rect& r) {
  const Point far = far_corner(r);
  // For an empty rectangle the far corner lies before the origin, and std::clamp needs ordered
  // limits; the max makes the result the origin.
  return {std::clamp(p.x, r.x, std::max(r.x, far.x)), std::clamp(p.y, r.y, std::max(r.y, far.y))};
}

Rect bounds_of_points(std::span<const Point> points) {
  // minmax needs at least one element.
  if (points.empty()) return {};
  auto [min_x, max_x] = std::ranges::minmax(points, {}, &Point::x);
  auto [min_y, max_y] = std::ranges::minmax(points, {}, &Point::y);
  return from_edges(min_x.x, min_y.y, max_x.x, max_y.y);
}

std::array<EdgePoint, 8> handle_points(const Rect& r) {
  const auto along = [](std::int32_t start, std::int32_t length, std::int8_t side) {
    if (side < 0) return start;
    if (side > 0) return clamp_to_i32(int64_t{start} + length - 1);
    // Halfway between the first and last pixel: start 10 and length 5 give 24 / 2 = 12.
    return clamp_to_i32((2 * int64_t{start} + length - 1) / 2);
  };
  constexpr std::array<std::array<std::int8_t, 2>, 8> kSides = {
      {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
  std::array<EdgePoint, 8> out{};
  for (std::size_t i = 0; i < kSides.size(); ++i) {
    const auto [dx, dy] = kSides[i];
    out[i] = {dx, dy, {along(r.x, r.width, dx), along(r.y, r.height, dy)}};
  }
  return out;
}

SelectionZone selection_zone(const Rect& s, Point p, std::int32_t tolerance) {
  const int64_t t = tolerance;
  // The area is widened by the tolerance on all four sides, so a point just outside still grabs an
  // edge.
  const bool hit =
      s.x - t <= p.x && p.x < right_end(s) + t && s.y - t <= p.y && p.y < bottom_end(s) + t;
  if (!hit) return {};
  const int64_t left = std::abs(int64_t{p.x} - s.x);
  const int64_t right = std::abs(right_end(s) - 1 - p.x);
  const int64_t top = std::abs(int64_t{p.y} - s.y);
  const int64_t bottom = std::abs(bottom_end(s) - 1 - p.y);
  // Two zeros with a hit mean the interior. For x 10, width 100 and tolerance 5, a point at 107 is
  // 97 from the left edge and 2 from the right, which gives 1.
  return {true, nearer_edge(left, right, tolerance), nearer_edge(top, bottom, tolerance)};
}

Rect drag_rect(const Rect& r, std::int32_t dx, std::int32_t dy, Point start, Point cur,
               const Rect& bounds) {
  // Empty bounds would hand std::clamp reversed limits further down.
  if (is_empty(bounds)) return r;
  const int64_t delta_x = int64_t{cur.x} - start.x;
  const int64_t delta_y = int64_t{cur.y} - start.y;
  // No handle direction means the whole rectangle moves and keeps its size; otherwise only the
  // edges named by the signs of dx and dy move.
  if (dx == 0 && dy == 0) {
    return {moved_start(r.x, delta_x, r.width, bounds.x, bounds.width),
            moved_start(r.y, delta_y, r.height, bounds.y, bounds.height), r.width, r.height};
  }
  int64_t left = r.x;
  int64_t right = right_end(r) - 1;
  int64_t top = r.y;
  int64_t bottom = bottom_end(r) - 1;
  (dx < 0 ? left : right) += dx != 0 ? delta_x : 0;
  (dy < 0 ? top : bottom) += dy != 0 ? delta_y : 0;
  const Point far = far_corner(bounds);
  left = std::clamp<int64_t>(left, bounds.x, far.x);
  right = std::clamp<int64_t>(right, bounds.x, far.x);
  top = std::clamp<int64_t>(top, bounds.y, far.y);
  bottom = std::clamp<int64_t>(bottom, bounds.y, far.y);
  // An edge dragged past its opposite turns the rectangle over: edges 10 and 19 with the left one
  // moved by 15 become 25 and 19, so x is 19 and the width 7.
  return from_edges(left, top, right, bottom);
}

Rect nudge_rect(const Rect& r, NudgeMode mode, std::int32_t dx, std::int32_t dy,
                const Rect& bounds) {
  switch (mode) {
    case NudgeMode::kMove:
      if (is_empty(bounds)) return r;
      return {moved_start(r.x, dx, r.width, bounds.x, bounds.width),
              moved_start(r.y, dy, r.height, bounds.y, bounds.height), r.width, r.height};
    case NudgeMode::kGrow:
      // The arrow direction serves as both handle and drag distance, so the edge on that side
      // moves outwards.
      return drag_rect(r, dx, dy, {0, 0}, {dx, dy}, bounds);
    case NudgeMode::kShrink:
      // Start and end are swapped here, so the same edge moves inwards. At width 1 it would cross
      // the opposite edge and the rectangle would grow to 2, hence the size test.
      if ((dx != 0 && r.width > 1) || (dy != 0 && r.height > 1)) {
        return drag_rect(r, dx, dy, {dx, dy}, {0, 0}, bounds);
      }
      return r;
  }
  return r;
}

std::vector<Rect> rect_difference(const Rect& a, const Rect& b) {
  const Rect i = intersection(a, b);
  if (is_empty(i)) {
    if (is_empty(a)) return {};
    return {a};
  }
  // The top and bottom strips take the full width and the side strips only the height of the
  // overlap, so none overlap. Cutting 4×4 at (3, 3) out of 10×10 leaves 30 + 30 + 12 + 12 = 84
  // pixels.
  const std::array<Rect, 4> strips = {{
      {a.x, a.y, a.width, clamp_to_i32(int64_t{i.y} - a.y)},
      {a.x, clamp_to_i32(bottom_end(i)), a.width, clamp_to_i32(bottom_end(a) - bottom_end(i))},
      {a.x, i.y, clamp_to_i32(int64_t{i.x} - a.x), i.height},
      {clamp_to_i32(right_end(i)), i.y, clamp_to_i32(right_end(a) - right_end(i)), i.height},
  }};
  return positive_strips(strips);
}

std::vector<Rect> rect_symmetric_difference(const Rect& old_rect, const Rect& new_rect) {
  std::vector<Rect> out = rect_difference(old_rect, new_rect);
  const std::vector<Rect> added = rect_difference(new_rect, old_rect);
  out.insert(out.end(), added.begin(), added.end());
  return out;
}

Point snap_to_45(Point origin, Point p) {
  const double dx = static_cast<double>(p.x) - origin.x;
  const double dy = static_cast<double>(p.y) - origin.y;
  constexpr double kStep = std::numbers::pi / 4;
  // Rounds the direction to a multiple of 45 degrees and keeps the length. From the origin (0, 0),
  // (10, 6) lies at about 31 degrees, snaps to 45 and becomes (8, 8). A point equal to the origin
  // has length 0 and stays there.
  const double angle = std::round(std::atan2(dy, dx) / kStep) * kStep;
  const double length = std::hypot(dx, dy);
  using recognition::round_to_i32;
  return {clamp_to_i32(int64_t{origin.x} + round_to_i32(std::cos(angle) * length)),
          clamp_to_i32(int64_t{origin.y} + round_to_i32(std::sin(angle) * length))};
}

Monitor monitor_at(std::span<const Monitor> monitors, Point p, const Rect& virtual_screen) {
  const auto it =
      std::ranges::find_if(monitors, [&](const Monitor& m) { return contains(m.rect, p); });
  // A point on no monitor, such as one in a gap between them, takes the first in the list; an
  // empty list gives the virtual screen at scale 1.
  if (it != monitors.end()) return *it;
  if (!monitors.empty()) return monitors.front();
  return {virtual_screen, 1.0};
}

}  // namespace tw::snip
