// The capture editor's annotations (marks) without pixels: their record, the
// stroke widths, grab handles and hit tests, how drawing and dragging change
// them, which freshly drawn ones survive, and the document of marks with its
// undo and redo history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/shell/snip/geometry.h"

namespace tw::snip {

// Also the tool numbers of the editor's tool bar.
enum class MarkKind : std::uint8_t {
  kRect = 0,
  kEllipse = 1,
  kArrow = 2,
  kPen = 3,
  kMarker = 4,
  kMosaic = 5,
  kBlur = 6,
  kText = 7,
};
inline constexpr std::uint8_t kMarkKindCount = 8;

struct Mark {
  std::vector<Point> points;     // never empty for a live mark
  std::string text;              // text marks only, UTF-8
  std::uint64_t size_level = 0;  // 0 small, 1 medium, 2 large
  std::uint32_t colour = 0;      // 0x00RRGGBB; mosaic and blur ignore it
  MarkKind kind = MarkKind::kRect;

  friend bool operator==(const Mark&, const Mark&) = default;
};

// Stroke width in pixels at scale 1 (text marks: the stroke row of their
// outline); levels above 2 count as 2.
double stroke_width(MarkKind kind, std::uint64_t size_level);
// A text mark's font size at a scale: round(scale × 14, 20 or 28), at least 8.
std::int32_t text_font_size(std::uint64_t size_level, double scale);

// A grab point of a selected mark: a side or corner of its box, one of its
// points, or the whole mark.
struct EdgeHandle {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  friend bool operator==(const EdgeHandle&, const EdgeHandle&) = default;
};
struct VertexHandle {
  std::size_t index = 0;
  friend bool operator==(const VertexHandle&, const VertexHandle&) = default;
};
struct BodyHandle {
  friend bool operator==(const BodyHandle&, const BodyHandle&) = default;
};
using Handle = std::variant<EdgeHandle, VertexHandle, BodyHandle>;

struct PlacedHandle {
  Handle handle;
  Point at;
  friend bool operator==(const PlacedHandle&, const PlacedHandle&) = default;
};
// Rect and ellipse: the 8 edge handles of their box; arrow: one per point.
std::vector<PlacedHandle> mark_handles(const Mark& mark);
// Rect, ellipse (their outline) and arrow (its segment) within `tolerance`;
// other kinds never.
bool mark_hit(const Mark& mark, Point p, double tolerance);

// One pointer position while a new mark is drawn (`p` already inside the
// selection): the far corner or head follows it (Shift: a square, or a
// multiple of 45°); strokes gain it as a point.
void extend_mark(Mark& mark, Point p, bool shift);
// `origin` (the mark when the drag began) moved or reshaped by dragging
// `handle` from `start` to `cur`, kept inside `selection`.
Mark drag_mark(const Mark& origin, const Handle& handle, Point start, Point cur, bool shift,
               const Rect& selection);
// The mark when it is big enough to keep: strokes always, an arrow longer
// than 3 (|Δx| + |Δy|), a box wider and taller than 1 step, a text that is
// not blank.
std::optional<Mark> finish_mark(std::optional<Mark> mark);

// One history entry: no `before` inserted a mark, no `after` removed one.
struct MarkChange {
  std::optional<Mark> before;
  std::optional<Mark> after;
  std::size_t index = 0;
  friend bool operator==(const MarkChange&, const MarkChange&) = default;
};

struct MarkDocument {
  std::vector<Mark> marks;       // drawing order
  std::vector<MarkChange> undo;  // most recent last
  std::vector<MarkChange> redo;  // most recently undone last
};

// Sets the mark at `index` (none removes it; `index` == count appends),
// recording the change and dropping the redo stack. A change to an equal
// mark, or an index past the end, does nothing.
void record_change(MarkDocument& doc, std::size_t index, std::optional<Mark> mark);
// Steps back or forward through the history; false when there is nothing.
bool undo(MarkDocument& doc);
bool redo(MarkDocument& doc);

}  // namespace tw::snip
