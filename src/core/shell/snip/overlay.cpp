/*
 * Turns the editor's state into a list of items to draw, and works out what to repaint when that
 * list changes. build_overlay decides which items are present and places them with the rectangle
 * functions before it, which take their scale from the monitor under an anchor point; text sizes
 * come from the caller's measure function. plan_repaint compares the previous list with the next,
 * gets the pixels of changed items from tracking_area, and returns the dirty rectangles together
 * with a redraw flag for each item of the next list. Nothing is stored between calls, so the
 * caller must keep the previous list.
 */
#include "core/shell/snip/overlay.h"

#include <algorithm>
#include <ranges>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/gesture/recognition/saturating.h"

namespace tw::snip {

namespace {

using recognition::round_to_i32;
using recognition::saturating_i32;
using std::int64_t;

// Label sizes for a text of `text` at the scale: inset p, gap d, size.
struct LabelBox {
  int64_t p = 0;
  int64_t d = 0;
  int64_t width = 0;
  int64_t height = 0;
};
// The inset is added on both sides of the width but once in total to the height. A text of 80 × 20
// at scale 1.5 has p = 9 and d = 6 and gives a box of 98 × 29.
LabelBox label_box(Point text, double scale) {
  LabelBox b;
  b.p = saturating_i32(6 * scale);
  b.d = saturating_i32(4 * scale);
  b.width = int64_t{text.x} + 2 * b.p;
  b.height = int64_t{text.y} + b.p;
  return b;
}

// The side is odd, so the point is the exact centre pixel: k = 4 gives 9 × 9.
Rect square_around(Point at, std::int32_t k) {
  return {clamp_to_i32(int64_t{at.x} - k), clamp_to_i32(int64_t{at.y} - k),
          clamp_to_i32(2 * int64_t{k} + 1), clamp_to_i32(2 * int64_t{k} + 1)};
}

double scale_at(Point p, const BarScreen& screen) {
  return monitor_at(screen.monitors, p, screen.virtual_screen).scale;
}

}  // namespace

std::string size_label_text(const Rect& rect) {
  return fmt::format("{} \u00D7 {}", rect.width, rect.height);
}

// 0x00FF8000 becomes "#FF8000" or "RGB(255, 128, 0)"; the top byte is ignored.
std::string color_text(std::uint32_t colour, bool hex) {
  const unsigned r = (colour >> 16) & 0xFF;
  const unsigned g = (colour >> 8) & 0xFF;
  const unsigned b = colour & 0xFF;
  if (hex) return fmt::format("#{:02X}{:02X}{:02X}", r, g, b);
  return fmt::format("RGB({}, {}, {})", r, g, b);
}

Rect size_label_rect(const Rect& rect, Point text, const BarScreen& screen) {
  const Monitor m = monitor_at(screen.monitors, {rect.x, rect.y}, screen.virtual_screen);
  const LabelBox b = label_box(text, m.scale);
  const std::int32_t x =
      fit_start(std::max(rect.x, m.rect.x), b.width, m.rect.x, right_end(m.rect));
  // The label sits above the rectangle, or just inside its top when the monitor has no room. With
  // height 29, gap 6 and the monitor's top at 0, a rectangle at y = 100 puts it at 65; one at y =
  // 20 would give −15, so it goes to 26.
  int64_t y = rect.y - b.height - b.d;
  if (y < m.rect.y) y = rect.y + b.d;
  return {x, fit_start(y, b.height, m.rect.y, bottom_end(m.rect)), clamp_to_i32(b.width),
          clamp_to_i32(b.height)};
}

Rect tooltip_rect(const ToolbarButton& button, const ToolbarLayout& toolbar,
                  const std::optional<PropertyBarLayout>& properties, Point text,
                  const BarScreen& screen) {
  const Monitor m =
      monitor_at(screen.monitors, {button.rect.x, button.rect.y}, screen.virtual_screen);
  const LabelBox b = label_box(text, m.scale);
  const int64_t centre = int64_t{button.rect.x} + button.rect.width / 2 - b.width / 2;
  const std::int32_t x = fit_start(centre, b.width, m.rect.x, right_end(m.rect));
  // Without a property bar the empty rectangle counts as absent and the extent is the toolbar
  // alone. With one, the tooltip clears both bars, on the side given by `above`.
  const Rect extent = union_of(toolbar.rect, properties ? properties->rect : Rect{});
  const int64_t y = toolbar.above ? extent.y - b.d - b.height : bottom_end(extent) + b.d;
  return {x, fit_start(y, b.height, m.rect.y, bottom_end(m.rect)), clamp_to_i32(b.width),
          clamp_to_i32(b.height)};
}

// Placed right of and below the cursor, each axis flipping on its own when it would leave the
// monitor. At scale 1 the size is 122 × 134 and the offset 20: with the monitor's right end at
// 1920 and the cursor at x = 1800, 1820 + 122 is too far, so x becomes 1800 − 20 − 122 = 1658.
// fit_start then handles a monitor with room on neither side.
Rect magnifier_rect(Point cursor, const BarScreen& screen) {
  const Monitor m = monitor_at(screen.monitors, cursor, screen.virtual_screen);
  const int64_t c = round_to_i32(8 * m.scale);
  const int64_t o = saturating_i32(20 * m.scale);
  const int64_t width = 15 * c + 2;
  const int64_t height = 11 * c + saturating_i32(44 * m.scale) + 2;
  int64_t x = cursor.x + o;
  if (right_end(m.rect) < x + width) x = cursor.x - o - width;
  int64_t y = cursor.y + o;
  if (bottom_end(m.rect) < y + height) y = cursor.y - o - height;
  return {fit_start(x, width, m.rect.x, right_end(m.rect)),
          fit_start(y, height, m.rect.y, bottom_end(m.rect)), clamp_to_i32(width),
          clamp_to_i32(height)};
}

std::vector<Rect> selection_handle_rects(const Rect& selection, const BarScreen& screen) {
  std::int32_t k = round_to_i32(3 * scale_at({selection.x, selection.y}, screen));
  if (k < 3) k = 2;
  std::vector<Rect> out;
  for (const EdgePoint& e : handle_points(selection)) out.push_back(square_around(e.at, k));
  return out;
}

std::vector<Rect> mark_handle_rects(std::span<const Point> handles,
                                    const std::optional<Rect>& selection, const BarScreen& screen) {
  std::int32_t k = 4;
  if (selection) {
    // The scale comes from the middle of the selection's top side, while selection_handle_rects
    // uses its top-left corner; on a selection spanning two monitors these can differ.
    const Point top_middle{clamp_to_i32(selection->x + int64_t{selection->width} / 2),
                           selection->y};
    const std::int32_t five = round_to_i32(5 * scale_at(top_middle, screen));
    // Scale 1 gives k = 4, the same 9-pixel square as without a selection; scale 2 gives k = 9 and
    // 19 pixels.
    k = five < 4 ? 2 : five - 1;
  }
  std::vector<Rect> out;
  for (const Point& p : handles) out.push_back(square_around(p, k));
  return out;
}

// Before a selection is being made, the hovered rectangle is framed; either result may be absent,
// and then build_overlay adds neither frame nor size label.
std::optional<Rect> highlighted_rect(SnipMode mode, const std::optional<Rect>& selection,
                                     const std::optional<Rect>& hover_rect) {
  return mode == SnipMode::kIdle || mode == SnipMode::kPressed ? hover_rect : selection;
}

bool magnifier_shown(SnipMode mode, bool resizing, bool magnifier_on, bool on_toolbar) {
  // The toolbar takes precedence, even over a magnifier switched on explicitly.
  if (on_toolbar) return false;
  return magnifier_on || mode == SnipMode::kIdle || mode == SnipMode::kPressed ||
         mode == SnipMode::kSelecting || (mode == SnipMode::kAdjusting && resizing);
}

std::vector<OverlayItem> build_overlay(const OverlayInputs& in, const MeasureText& measure) {
  std::vector<OverlayItem> items;
  const auto label_scale = [&](Point at) { return scale_at(at, in.screen); };

  if (const std::optional<Rect> lit = highlighted_rect(in.mode, in.selection, in.hover_rect)) {
    items.emplace_back(FrameItem{*lit});
    std::string text = size_label_text(*lit);
    // Measured at the scale of the same corner that size_label_rect uses, so the text and its
    // insets agree when monitors differ in scale.
    const Point size = measure(text, label_scale({lit->x, lit->y}));
    items.emplace_back(LabelItem{size_label_rect(*lit, size, in.screen), std::move(text)});
  }

  const bool has_marks = in.document != nullptr && !in.document->marks.empty();
  // The selection's own handles disappear once a tool is chosen or a mark exists.
  if (in.mode == SnipMode::kEditing && in.tool == kNoTool && !has_marks && in.selection) {
    items.emplace_back(HandlesItem{selection_handle_rects(*in.selection, in.screen)});
  }

  const std::optional<ToolbarLayout> toolbar = toolbar_layout(in.selection, in.mode, in.screen);
  if (toolbar) {
    const std::optional<MarkKind> bar_tool = property_bar_tool(
        in.tool, in.selected_mark ? std::optional(in.selected_mark->kind) : std::nullopt);
    const std::optional<PropertyBarLayout> properties =
        property_bar_layout(toolbar, bar_tool, in.screen);
    if (properties) {
      items.emplace_back(PropertyBarItem{*properties, bar_tool, in.size_level, in.colour});
    }
    const auto hovered = std::ranges::find(toolbar->buttons, in.hovered_button, &ToolbarButton::id);
    // The end check must precede the access to `hovered`, since the hovered id may not be on the
    // current toolbar. An id beyond the key table gets no tooltip.
    if (in.hovered_button != kNoTool && hovered != toolbar->buttons.end() &&
        hovered->id < kButtonTooltipKeys.size()) {
      const std::string_view key = kButtonTooltipKeys[hovered->id];
      // A key without a translation is shown as it is.
      std::string text(i18n::lookup_text(key).value_or(key));
      const Point size = measure(text, label_scale({hovered->rect.x, hovered->rect.y}));
      items.emplace_back(LabelItem{tooltip_rect(*hovered, *toolbar, properties, size, in.screen),
                                   std::move(text)});
    }
    items.emplace_back(ToolbarItem{*toolbar, in.document != nullptr && !in.document->undo.empty(),
                                   in.document != nullptr && !in.document->redo.empty(), in.tool,
                                   in.hovered_button});
  }

  // The toolbar's rectangle alone counts here; a pointer over the property bar does not hide the
  // magnifier.
  const bool on_toolbar = toolbar && contains(toolbar->rect, in.pointer);
  if (magnifier_shown(in.mode, in.resizing, in.magnifier_on, on_toolbar)) {
    items.emplace_back(
        MagnifierItem{magnifier_rect(in.pointer, in.screen), in.pointer, in.hex_colour_text});
  }

  if (in.selected_mark != nullptr) {
    const bool dragging = in.mode == SnipMode::kDraggingMark || in.mode == SnipMode::kDraggingText;
    const Mark* shown = nullptr;
    if (in.mode == SnipMode::kEditing) {
      shown = in.selected_mark;
    } else if (dragging) {
      // Handles follow the live copy once the drag has moved, and stay on the selected mark until
      // then. In modes other than editing and dragging, `shown` remains null and no handles
      // appear.
      shown = in.drag_moved && in.live_mark != nullptr ? in.live_mark : in.selected_mark;
    }
    if (shown != nullptr) {
      std::vector<Point> points;
      for (const PlacedHandle& h : mark_handles(*shown)) points.push_back(h.at);
      // Kinds for which mark_handles returns nothing, such as pen strokes, add no item.
      if (!points.empty()) {
        items.emplace_back(HandlesItem{mark_handle_rects(points, in.selection, in.screen)});
      }
    }
  }

  const bool text_mode = in.mode == SnipMode::kTyping || in.mode == SnipMode::kDraggingMark ||
                         in.mode == SnipMode::kDraggingText;
  if (text_mode && in.text_frame) items.emplace_back(*in.text_frame);
  return items;
}

std::vector<Rect> tracking_area(const OverlayItem& item, const BarScreen& screen) {
  return std::visit(
      [&](const auto& it) -> std::vector<Rect> {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, FrameItem>) {
          const Rect& r = it.rect;
          // Four strips just outside the rectangle, so a changed frame does not by itself dirty
          // the whole interior. For (100, 100, 50, 40) and b = 1 they are (99, 99, 52, 1), (99,
          // 140, 52, 1), (99, 99, 1, 42) and (150, 99, 1, 42).
          const int64_t b = std::max(round_to_i32(scale_at({r.x, r.y}, screen)), 1);
          const auto c = [](int64_t v) { return clamp_to_i32(v); };
          return {{c(r.x - b), c(r.y - b), c(r.width + 2 * b), c(b)},
                  {c(r.x - b), c(bottom_end(r)), c(r.width + 2 * b), c(b)},
                  {c(r.x - b), c(r.y - b), c(b), c(r.height + 2 * b)},
                  {c(right_end(r)), c(r.y - b), c(b), c(r.height + 2 * b)}};
        } else if constexpr (std::is_same_v<T, HandlesItem>) {
          return it.rects;
        } else if constexpr (std::is_same_v<T, LabelItem> || std::is_same_v<T, MagnifierItem>) {
          return {it.rect};
        } else if constexpr (std::is_same_v<T, ToolbarItem> || std::is_same_v<T, PropertyBarItem>) {
          return {it.layout.rect};
        } else {
          // Unlike the frame's strips, these one-pixel sides lie within the box. The caret follows
          // as a fifth rectangle, 3 pixels wide at scale 2.
          const Rect& b = it.box;
          const std::int32_t cw = std::max(round_to_i32(1.5 * scale_at(it.caret, screen)), 1);
          return {{b.x, b.y, b.width, 1},
                  {b.x, clamp_to_i32(bottom_end(b) - 1), b.width, 1},
                  {b.x, b.y, 1, b.height},
                  {clamp_to_i32(right_end(b) - 1), b.y, 1, b.height},
                  {it.caret.x, it.caret.y, cw, it.caret_height}};
        }
      },
      item);
}

RepaintPlan plan_repaint(std::span<const OverlayItem> previous, std::span<const OverlayItem> next,
                         std::vector<Rect> dirty, const BarScreen& screen) {
  // Items found in both lists add nothing. One that moved or changed is missing from the other
  // list in both calls, so its old area is dirtied for erasing and its new area for drawing.
  const auto add_changed = [&](std::span<const OverlayItem> from, std::span<const OverlayItem> in) {
    for (const OverlayItem& item : from) {
      if (std::ranges::find(in, item) != in.end()) continue;
      const std::vector<Rect> area = tracking_area(item, screen);
      dirty.insert(dirty.end(), area.begin(), area.end());
    }
  };
  add_changed(previous, next);
  add_changed(next, previous);

  RepaintPlan plan;
  for (const Rect& r : dirty) {
    const Rect clipped = intersection(r, screen.virtual_screen);
    if (!is_empty(clipped)) plan.dirty.push_back(clipped);
  }
  std::vector<std::vector<Rect>> areas;
  // Computed once, because the loop below may test the same item in several passes.
  for (const OverlayItem& item : next) areas.push_back(tracking_area(item, screen));
  plan.redraw.assign(next.size(), false);
  // Repeats until a pass marks nothing new, since a redrawn item dirties its own area and may
  // thereby touch others. If B comes before A, A meets a dirty rectangle and B meets just A, the
  // first pass marks A, the second B, and the third ends the loop. Flags are not cleared again, so
  // it must end.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < next.size(); ++i) {
      if (plan.redraw[i]) continue;
      const bool touched = std::ranges::any_of(areas[i], [&](const Rect& a) {
        return std::ranges::any_of(plan.dirty,
                                   [&](const Rect& d) { return !is_empty(intersection(a, d)); });
      });
      if (!touched) continue;
      plan.redraw[i] = true;
      grew = true;
      // The item's whole area becomes dirty, not just the part that was touched.
      for (const Rect& a : areas[i]) {
        const Rect clipped = intersection(a, screen.virtual_screen);
        if (!is_empty(clipped)) plan.dirty.push_back(clipped);
      }
    }
  }
  // A rectangle inside another adds nothing to recompose or invalidate.
  std::vector<Rect> kept;
  // Survivors go into a separate vector because the tests read the full list by index throughout.
  for (std::size_t i = 0; i < plan.dirty.size(); ++i) {
    const Rect& r = plan.dirty[i];
    const bool inside = std::ranges::any_of(
        std::views::iota(std::size_t{0}, plan.dirty.size()), [&](std::size_t j) {
          // An intersection equal to r means r lies within o. Without the index test, two equal
          // rectangles would each remove the other and their pixels would be lost.
          const Rect& o = plan.dirty[j];
          // Of two equal rectangles the first is kept.
          return j != i && intersection(r, o) == r && (r != o || j < i);
        });
    if (!inside) kept.push_back(r);
  }
  plan.dirty = std::move(kept);
  return plan;
}

}  // namespace tw::snip
