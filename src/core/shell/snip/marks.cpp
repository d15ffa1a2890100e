/*
 * Shapes, hit-tests and edits marks as plain point lists and keeps their history. extend_mark
 * grows a mark as the pointer moves, finish_mark decides whether it is kept, and drag_mark derives
 * a changed copy from the mark as it was when the drag began, so rounding and clamping do not
 * build up between moves. record_change, undo and redo change the document through apply, and a
 * history entry holds the mark before and after, so the same function plays it in both directions.
 */
#include "core/shell/snip/marks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/base/text/unicode.h"
#include "core/gesture/recognition/saturating.h"

namespace tw::snip {

namespace {

using std::int64_t;

// Rows: rect, ellipse, arrow, pen, marker, mosaic, blur, text.
constexpr std::array<std::array<double, 3>, kMarkKindCount> kStrokeWidths = {{
    {2, 4, 7},
    {2, 4, 7},
    {2, 4, 7},
    {2, 4, 7},
    {12, 18, 26},
    {16, 26, 40},
    {6, 10, 16},
    {2, 4, 7},
}};
constexpr std::array<double, 3> kFontSizes = {14, 20, 28};

// The minimum is taken in 64 bits before narrowing, so a huge level cannot wrap round to a small
// index.
std::size_t level_index(std::uint64_t level) {
  return static_cast<std::size_t>(std::min<std::uint64_t>(level, 2));
}

// The square with the start at one corner and the side of the larger
// offset, towards the offset's signs (zero counting as positive).
Point square_corner(Point start, Point p) {
  // Widened first, because the difference of two 32-bit coordinates may not fit in 32 bits. From
  // (10, 10) to (13, 4) the offsets are 3 and −6, the side is 6 and the corner is (16, 4).
  const int64_t dx = int64_t{p.x} - start.x;
  const int64_t dy = int64_t{p.y} - start.y;
  const int64_t side = std::max(std::abs(dx), std::abs(dy));
  return {clamp_to_i32(start.x + (dx < 0 ? -side : side)),
          clamp_to_i32(start.y + (dy < 0 ? -side : side))};
}

// Projects the point onto the line and clamps the position t to the segment's ends. For a (0, 0),
// b (10, 0) and point (13, 4), t is 1.3, clamped to 1, and the distance is hypot(3, 4) = 5.
double distance_to_segment(double px, double py, Point a, Point b) {
  const double vx = static_cast<double>(b.x) - a.x;
  const double vy = static_cast<double>(b.y) - a.y;
  const double wx = px - a.x;
  const double wy = py - a.y;
  const double length2 = vx * vx + vy * vy;
  // Both ends coincide, as for an arrow with one point; dividing by the length would fail.
  if (length2 == 0) return std::hypot(wx, wy);
  const double t = std::clamp((wx * vx + wy * vy) / length2, 0.0, 1.0);
  return std::hypot(wx - t * vx, wy - t * vy);
}

// Hits a band reaching t to both sides of the outline. With corners 0 and 10 and t = 2, (−2, 5)
// and (2, 5) hit while (5, 5) misses.
bool outline_hit(const Rect& box, double px, double py, double t) {
  const Point far = far_corner(box);
  const double lx = box.x, ly = box.y, hx = far.x, hy = far.y;
  const bool near_box = lx - t <= px && px <= hx + t && ly - t <= py && py <= hy + t;
  return near_box && (px <= lx + t || px >= hx - t || py <= ly + t || py >= hy - t);
}

// Measures along the ray from the centre, not to the nearest outline point. `root` is the distance
// as a multiple of the ellipse's radius in that direction: with half-axes 10 and 5 and the point 7
// below the centre, root is 1.4 and the result is 7 × 0.4 / 1.4 = 2.
bool ellipse_hit(const Rect& box, double px, double py, double t) {
  const Point far = far_corner(box);
  // The floor of 0.5 keeps a box one pixel wide or tall from dividing by zero below.
  const double a = std::max((static_cast<double>(far.x) - box.x) * 0.5, 0.5);
  const double b = std::max((static_cast<double>(far.y) - box.y) * 0.5, 0.5);
  const double vx = px - (box.x + a);
  const double vy = py - (box.y + b);
  const double s = (vx / a) * (vx / a) + (vy / b) * (vy / b);
  // The centre has no direction and would give a zero root; the shorter half-axis is its distance
  // to the outline.
  if (s == 0) return std::min(a, b) <= t;
  const double root = std::sqrt(s);
  return std::hypot(vx, vy) * std::abs(root - 1) / root <= t;
}

// Plays one entry forward (`from` → `to` at `index`).
void apply(std::vector<Mark>& marks, const std::optional<Mark>& from, const std::optional<Mark>& to,
           std::size_t index) {
  // Swapping `from` and `to` gives the reverse step, which is how undo calls this. An insertion
  // may land at the end (index == size), while a removal or replacement needs an existing mark; an
  // index outside that range changes nothing.
  if (!from && to) {
    if (index <= marks.size())
      marks.insert(marks.begin() + static_cast<std::ptrdiff_t>(index), *to);
  } else if (from && !to) {
    if (index < marks.size()) marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(index));
  } else if (from && to) {
    if (index < marks.size()) marks[index] = *to;
  }
}

}  // namespace

double stroke_width(MarkKind kind, std::uint64_t size_level) {
  // A kind past the table reads the last row.
  const auto row = std::min<std::size_t>(static_cast<std::size_t>(kind), kMarkKindCount - 1);
  return kStrokeWidths[row][level_index(size_level)];
}

// Level 1 at scale 1.5 gives 30; level 0 at scale 0.5 would give 7 and is raised to 8.
std::int32_t text_font_size(std::uint64_t size_level, double scale) {
  return std::max(recognition::round_to_i32(scale * kFontSizes[level_index(size_level)]), 8);
}

std::vector<PlacedHandle> mark_handles(const Mark& mark) {
  std::vector<PlacedHandle> out;
  switch (mark.kind) {
    case MarkKind::kRect:
    case MarkKind::kEllipse:
      for (const EdgePoint& e : handle_points(bounds_of_points(mark.points))) {
        out.push_back({EdgeHandle{e.dx, e.dy}, e.at});
      }
      break;
    case MarkKind::kArrow:
      for (std::size_t i = 0; i < mark.points.size(); ++i) {
        out.push_back({VertexHandle{i}, mark.points[i]});
      }
      break;
    default:
      break;
  }
  return out;
}

bool mark_hit(const Mark& mark, Point p, double tolerance) {
  if (mark.points.empty()) return false;
  const double px = p.x, py = p.y;
  switch (mark.kind) {
    case MarkKind::kRect:
      return outline_hit(bounds_of_points(mark.points), px, py, tolerance);
    case MarkKind::kEllipse:
      return ellipse_hit(bounds_of_points(mark.points), px, py, tolerance);
    case MarkKind::kArrow: {
      const Point tail = mark.points.front();
      const Point head = mark.points.size() > 1 ? mark.points[1] : tail;
      return distance_to_segment(px, py, tail, head) <= tolerance;
    }
    default:
      return false;
  }
}

void extend_mark(Mark& mark, Point p, bool shift) {
  if (mark.points.empty()) return;
  const Point start = mark.points.front();
  switch (mark.kind) {
    case MarkKind::kRect:
    case MarkKind::kEllipse:
    case MarkKind::kBlur:
      // Leaves exactly two points whatever the count was, so the start stays fixed and the second
      // can be assigned.
      mark.points.resize(2, start);
      mark.points[1] = shift ? square_corner(start, p) : p;
      break;
    case MarkKind::kArrow:
      mark.points.resize(2, start);
      mark.points[1] = shift ? snap_to_45(start, p) : p;
      break;
    case MarkKind::kText:
      break;
    case MarkKind::kPen:
    case MarkKind::kMarker:
    case MarkKind::kMosaic:
      // A pointer that has not moved adds no point; a stroke may still return to an earlier
      // position.
      if (mark.points.back() != p) mark.points.push_back(p);
      break;
  }
}

Mark drag_mark(const Mark& origin, const Handle& handle, Point start, Point cur, bool shift,
               const Rect& selection) {
  Mark out = origin;
  if (origin.points.empty()) return out;
  const Rect box = bounds_of_points(origin.points);
  if (const auto* edge = std::get_if<EdgeHandle>(&handle)) {
    const Rect moved = drag_rect(box, edge->dx, edge->dy, start, cur, selection);
    // Two opposite corners replace the points, so their original order is lost. The far corner is
    // inclusive: x 10 and width 5 give 10 and 14, whose box is again 5 wide.
    out.points = {{moved.x, moved.y}, far_corner(moved)};
  } else if (std::holds_alternative<BodyHandle>(handle)) {
    const Rect moved = drag_rect(box, 0, 0, start, cur, selection);
    // The offset is read from the clamped box instead of from cur − start, so the points shift
    // equally and the mark keeps its shape at the selection's edge.
    const int64_t dx = int64_t{moved.x} - box.x;
    const int64_t dy = int64_t{moved.y} - box.y;
    for (Point& q : out.points) q = {clamp_to_i32(q.x + dx), clamp_to_i32(q.y + dy)};
  } else {
    const std::size_t i = std::get<VertexHandle>(handle).index;
    if (i >= out.points.size()) return out;
    Point q = cur;
    // With two points, 1 − i is the other end, which serves as the pivot. Clamping comes after
    // snapping, so at the selection's edge the angle may leave the 45° steps.
    if (shift && out.points.size() == 2) q = snap_to_45(out.points[1 - i], cur);
    if (!is_empty(selection)) q = clamp_into(q, selection);
    out.points[i] = q;
  }
  return out;
}

std::optional<Mark> finish_mark(std::optional<Mark> mark) {
  if (!mark || mark->points.empty()) return std::nullopt;
  const int64_t dx = std::abs(int64_t{mark->points.back().x} - mark->points.front().x);
  const int64_t dy = std::abs(int64_t{mark->points.back().y} - mark->points.front().y);
  bool keep = false;
  switch (mark->kind) {
    case MarkKind::kPen:
    case MarkKind::kMarker:
    case MarkKind::kMosaic:
      keep = true;
      break;
    case MarkKind::kArrow:
      // The sum counts, so offsets (2, 2) are kept and (3, 0) is dropped.
      keep = dx + dy > 3;
      break;
    case MarkKind::kText:
      keep = !text::trim_white_space(mark->text).empty();
      break;
    case MarkKind::kRect:
    case MarkKind::kEllipse:
    case MarkKind::kBlur:
      // Offsets are one less than the size in pixels: the smallest box kept has offsets of 2 and
      // covers 3 × 3 pixels.
      keep = dx > 1 && dy > 1;
      break;
  }
  if (!keep) return std::nullopt;
  return mark;
}

void record_change(MarkDocument& doc, std::size_t index, std::optional<Mark> mark) {
  MarkChange change{.before = std::nullopt, .after = std::move(mark), .index = index};
  if (index < doc.marks.size()) {
    // Returns before the redo stack is cleared, so an edit without effect costs no redo steps.
    if (change.after && *change.after == doc.marks[index]) return;
    change.before = doc.marks[index];
  } else if (index > doc.marks.size() || !change.after) {
    return;
  }
  // Must come before the push, which moves the marks out of `change`.
  apply(doc.marks, change.before, change.after, index);
  doc.undo.push_back(std::move(change));
  doc.redo.clear();
}

// An entry's index refers to the list as it stood when the entry was recorded. Taking entries
// strictly from the back restores that state first, as long as marks are changed through these
// functions alone.
bool undo(MarkDocument& doc) {
  if (doc.undo.empty()) return false;
  MarkChange change = std::move(doc.undo.back());
  doc.undo.pop_back();
  apply(doc.marks, change.after, change.before, change.index);
  doc.redo.push_back(std::move(change));
  return true;
}

// Returns the entry to the undo stack directly; going through record_change would clear the
// remaining redo steps.
bool redo(MarkDocument& doc) {
  if (doc.redo.empty()) return false;
  MarkChange change = std::move(doc.redo.back());
  doc.redo.pop_back();
  apply(doc.marks, change.before, change.after, change.index);
  doc.undo.push_back(std::move(change));
  return true;
}

}  // namespace tw::snip
