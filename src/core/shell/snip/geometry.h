// Rectangles and points of the capture editor in virtual-screen pixels: the
// selection's grab handles and edge zones, dragging and nudging a rectangle
// inside bounds, rectangle differences for partial repaints, and the monitor
// (with its display scale) that a point lies on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw::snip {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// Empty when width or height is below 1; contains (px, py) when
// x <= px < x + width and y <= py < y + height.
struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// A sum of coordinates taken in 64 bits, clamped back into the 32-bit range.
std::int32_t clamp_to_i32(std::int64_t v);
// One past the last column and row, in 64 bits.
std::int64_t right_end(const Rect& r);
std::int64_t bottom_end(const Rect& r);
// `start` moved so a run of `length` ends by `end`, but never before `lo`.
std::int32_t fit_start(std::int64_t start, std::int64_t length, std::int64_t lo, std::int64_t end);

bool is_empty(const Rect& r);
bool contains(const Rect& r, Point p);
// The overlap; empty (all zero) when there is none.
Rect intersection(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one counts as absent.
Rect union_of(const Rect& a, const Rect& b);
// The inclusive far corner (x + width − 1, y + height − 1).
Point far_corner(const Rect& r);
// `p` moved into the rectangle, which must not be empty.
Point clamp_into(Point p, const Rect& r);

// The box of the points, each one pixel; all zero for none.
Rect bounds_of_points(std::span<const Point> points);

// A grab point on a rectangle's side or corner: which side it moves
// (dx, dy in −1, 0, +1) and where it lies.
struct EdgePoint {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  Point at;

  friend bool operator==(const EdgePoint&, const EdgePoint&) = default;
};
// Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
std::array<EdgePoint, 8> handle_points(const Rect& r);

// Where a point lies on the selection: off it, inside (both edges 0, the
// rectangle moves), or on a side or corner (it is resized from there).
struct SelectionZone {
  bool hit = false;
  std::int8_t horizontal = 0;  // −1 left, +1 right
  std::int8_t vertical = 0;    // −1 top, +1 bottom

  friend bool operator==(const SelectionZone&, const SelectionZone&) = default;
};
SelectionZone selection_zone(const Rect& selection, Point p, std::int32_t tolerance);

// Edges (0, 0) move `r` by cur − start, kept inside `bounds`; other edges
// move those sides, each kept inside `bounds`, and a side dragged past the
// opposite one flips the rectangle. Empty bounds leave `r` unchanged.
Rect drag_rect(const Rect& r, std::int32_t dx, std::int32_t dy, Point start, Point cur,
               const Rect& bounds);

enum class NudgeMode : std::uint8_t { kMove = 0, kGrow = 1, kShrink = 2 };
// One arrow-key step: move by (dx, dy), or the side the arrow points to one
// pixel outward (grow) or inward (shrink, never below one pixel).
Rect nudge_rect(const Rect& r, NudgeMode mode, std::int32_t dx, std::int32_t dy,
                const Rect& bounds);

// The pieces of `a` outside `b`: top band, bottom band, left, right.
std::vector<Rect> rect_difference(const Rect& a, const Rect& b);
// old − new, then new − old: the pixels whose inside-ness changed.
std::vector<Rect> rect_symmetric_difference(const Rect& old_rect, const Rect& new_rect);

// `p` snapped around `origin` to the nearest multiple of 45° at the same
// length, offsets rounded and saturated.
Point snap_to_45(Point origin, Point p);

// One display: its rectangle and scale (effective DPI / 96 in [1, 4]).
struct Monitor {
  Rect rect;
  double scale = 1.0;

  friend bool operator==(const Monitor&, const Monitor&) = default;
};
// The first monitor containing `p`, else the first one, else the virtual
// screen at scale 1.
Monitor monitor_at(std::span<const Monitor> monitors, Point p, const Rect& virtual_screen);

}  // namespace tw::snip
