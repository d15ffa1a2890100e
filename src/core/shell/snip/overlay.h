// The capture window's overlay without pixels: the items drawn over the
// dimmed screen (selection frame, size label, handles, bars, magnifier, text
// frame), where labels and the magnifier go on their monitor, the areas a
// change of each item repaints, and which items a repaint must draw again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/shell/snip/bar_layout.h"
#include "core/shell/snip/geometry.h"
#include "core/shell/snip/marks.h"

namespace tw::snip {

struct FrameItem {
  Rect rect;
  friend bool operator==(const FrameItem&, const FrameItem&) = default;
};
struct HandlesItem {
  std::vector<Rect> rects;
  friend bool operator==(const HandlesItem&, const HandlesItem&) = default;
};
struct LabelItem {
  Rect rect;
  std::string text;
  friend bool operator==(const LabelItem&, const LabelItem&) = default;
};
struct ToolbarItem {
  ToolbarLayout layout;
  bool can_undo = false;
  bool can_redo = false;
  std::uint8_t tool = kNoTool;
  std::uint8_t hovered_button = kNoTool;
  friend bool operator==(const ToolbarItem&, const ToolbarItem&) = default;
};
struct PropertyBarItem {
  PropertyBarLayout layout;
  std::optional<MarkKind> tool;
  std::uint64_t size_level = 0;
  std::uint32_t colour = 0;
  friend bool operator==(const PropertyBarItem&, const PropertyBarItem&) = default;
};
struct MagnifierItem {
  Rect rect;
  Point cursor;
  bool hex_colour_text = true;
  friend bool operator==(const MagnifierItem&, const MagnifierItem&) = default;
};
struct TextFrameItem {
  Rect box;
  Point caret;
  std::int32_t caret_height = 0;
  friend bool operator==(const TextFrameItem&, const TextFrameItem&) = default;
};
using OverlayItem = std::variant<FrameItem, HandlesItem, LabelItem, ToolbarItem, PropertyBarItem,
                                 MagnifierItem, TextFrameItem>;

// "640 × 480".
std::string size_label_text(const Rect& rect);
// A colour 0xRRGGBB as "#RRGGBB", or as "RGB(r, g, b)".
std::string color_text(std::uint32_t colour, bool hex);
// A screen pixel with every channel halved, alpha 255.
constexpr std::uint32_t dim_pixel(std::uint32_t p) {
  return ((p >> 1) & 0x7F7F7Fu) | 0xFF000000u;
}

// The size label of a text measuring `text` (width, height), above `rect`
// on its monitor, or just inside its top when there is no room.
Rect size_label_rect(const Rect& rect, Point text, const BarScreen& screen);
// A toolbar button's tooltip measuring `text`: centred on the button, on
// the far side of both bars from the selection.
Rect tooltip_rect(const ToolbarButton& button, const ToolbarLayout& toolbar,
                  const std::optional<PropertyBarLayout>& properties, Point text,
                  const BarScreen& screen);
// The magnifier beside the cursor, flipped left or up where the monitor ends.
Rect magnifier_rect(Point cursor, const BarScreen& screen);
// The selection's eight grab squares, and a selected mark's.
std::vector<Rect> selection_handle_rects(const Rect& selection, const BarScreen& screen);
std::vector<Rect> mark_handle_rects(std::span<const Point> handles,
                                    const std::optional<Rect>& selection, const BarScreen& screen);

// What the overlay is built from: the editor's state as a frame shows it.
struct OverlayInputs {
  BarScreen screen;
  SnipMode mode = SnipMode::kIdle;
  std::optional<Rect> selection;
  std::optional<Rect> hover_rect;
  bool resizing = false;    // adjusting from a side or corner rather than moving
  bool drag_moved = false;  // a mark drag that passed its threshold
  std::uint8_t tool = kNoTool;
  std::uint8_t hovered_button = kNoTool;
  const MarkDocument* document = nullptr;
  const Mark* selected_mark = nullptr;  // the mark at the selected index
  const Mark* live_mark = nullptr;
  std::uint64_t size_level = 0;
  std::uint32_t colour = 0;
  Point pointer;
  bool magnifier_on = false;
  bool hex_colour_text = true;
  std::optional<TextFrameItem> text_frame;  // the live text box while it is typed or dragged
};
// A text's (width, height) in the label font at a scale.
using MeasureText = std::function<Point(std::string_view text, double scale)>;

// The rectangle shown undimmed: the hover candidate before a selection is
// made (idle, pressed), the selection after.
std::optional<Rect> highlighted_rect(SnipMode mode, const std::optional<Rect>& selection,
                                     const std::optional<Rect>& hover_rect);
// Whether the magnifier shows: never over the tool bar; otherwise when Alt
// turned it on, before the selection is made, or while it is resized.
bool magnifier_shown(SnipMode mode, bool resizing, bool magnifier_on, bool on_toolbar);
// The items of one frame in drawing order: frame and size label, selection
// handles, property bar, tooltip and tool bar, magnifier, mark handles, text
// frame. A tooltip reads its button's translation, or the key without one.
std::vector<OverlayItem> build_overlay(const OverlayInputs& in, const MeasureText& measure);

// The pixels an item covers for change tracking.
std::vector<Rect> tracking_area(const OverlayItem& item, const BarScreen& screen);

// What a frame repaints: the dirty rectangles (each inside the virtual
// screen) and which of the new items to draw again.
struct RepaintPlan {
  std::vector<Rect> dirty;
  std::vector<bool> redraw;  // one per new item
};
// Items that appeared or went add their areas to `dirty`; then every new
// item touching a dirty rectangle is redrawn whole, its area dirty too,
// until nothing more is touched.
RepaintPlan plan_repaint(std::span<const OverlayItem> previous, std::span<const OverlayItem> next,
                         std::vector<Rect> dirty, const BarScreen& screen);

}  // namespace tw::snip
