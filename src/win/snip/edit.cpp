/*
 * Turns mouse, key and wheel input over the frozen screen into changes of one SnipState, and
 * repaints what each change touched. The interaction mode steers it: a press chooses a mode, moves
 * act on it, and the release or a right click ends it. A region is chosen first, and the first
 * mark then crops it into three canvases: the base without marks, the committed one with the
 * document's marks, and the working one with the live mark on top. Closing, pinning, copying,
 * saving and text recognition are not carried out here but noted in pending_action.
 */
#include "win/snip/edit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/config/i18n/translate.h"
#include "core/gesture/recognition/saturating.h"
#include "core/os/keys/virtual_keys.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/snip/overlay.h"
#include "core/shell/snip/selection.h"
#include "core/shell/snip/session_rules.h"
#include "platform/ime/ime.h"
#include "platform/input/input.h"
#include "win/clipboard/clipboard.h"
#include "win/snip/frame.h"
#include "win/snip/text.h"
#include "win/snip/typing.h"

namespace tw::win {
namespace {

using recognition::round_to_i32;
using snip::MarkKind;
using snip::Point;
using snip::Rect;
using snip::SnipMode;

constexpr std::uint64_t kColorCopiedMillis = 1600;
// The wheel stops here and at 0, so it steps through three levels.
constexpr std::uint64_t kMaxSizeLevel = 2;

// Virtual keys.

bool shift_held() {
  return platform::key_down(vk::kShift);
}
bool ctrl_held() {
  return platform::key_down(vk::kControl);
}

// Only notes the action; a later call replaces an earlier one.
void set_pending(SnipState& s, PendingAction action) {
  s.pending_action = static_cast<std::uint8_t>(action);
}

bool has_tool(const SnipState& s) {
  return s.tool != snip::kNoTool;
}

// The selected mark, when its index is still in the document.
const snip::Mark* selected_mark(const SnipState& s) {
  // The result points into the document's vector and is good only until the marks change, so
  // apply_style copies the mark before it records a new one.
  if (!s.selected_index || *s.selected_index >= s.document.marks.size()) return nullptr;
  return &s.document.marks[*s.selected_index];
}

// The kinds that stay selected once drawn and that hit_marks finds without the text tool. Text is
// found only with the text tool, and the remaining kinds are not picked up again at all.
bool is_shape(MarkKind kind) {
  return kind == MarkKind::kRect || kind == MarkKind::kEllipse || kind == MarkKind::kArrow;
}

// Wrapped once on first use, so the drawing calls can share one std::function by reference instead
// of building a new one each time.
const TextLayouts& layouts() {
  static const TextLayouts kLayouts = text_layout;
  return kLayouts;
}

// The rectangles are in virtual-screen coordinates, while mark bounds are relative to the
// selection and need its origin added first.
void render(SnipState& s, std::vector<Rect> dirty) {
  render_snip_frame(s, std::move(dirty));
}

// Where the selection moved: the old and new rectangles' symmetric difference.
void repaint_change(SnipState& s, const std::optional<Rect>& before, const Rect& after) {
  // No earlier rectangle counts as an empty one, so all of the new one is repainted. A region
  // growing from 100 to 110 pixels in width at the same corner repaints only the strip of 10.
  render(s, snip::rect_symmetric_difference(before.value_or(Rect{}), after));
}

// Stores the region without repainting; the area to repaint.
Rect store_selection(SnipState& s, std::optional<Rect> region) {
  // The base image is a crop of the old region, so it goes, and the document goes with its undo
  // steps. The live mark and editing_index are left to the caller. The union is returned rather
  // than the difference, because marks that vanish also change pixels which both regions share.
  const Rect before = s.selection.value_or(Rect{});
  s.selection = region;
  s.selected_index.reset();
  s.base_image.reset();
  s.document = {};
  return snip::union_of(before, region.value_or(Rect{}));
}

// Back to choosing a region, the candidate under the pointer highlighted.
void reset_to_idle(SnipState& s) {
  // Assigning a whole Interaction puts the fields not named here back to their defaults, so no
  // start point, handle or edge of the last mode survives.
  s.interaction = {.mode = SnipMode::kIdle};
  s.hovered_button = snip::kNoTool;
  // The right click that leads here brings no point, so the one stored by the last on_mouse_move
  // is used.
  s.hover_rect = hover_candidate(s, s.pointer);
  const Rect area = store_selection(s, std::nullopt);
  render(s, {area, *s.hover_rect});
}

// The live mark discarded with no history: the lifted mark shows again.
void discard_live_mark(SnipState& s) {
  // The document still holds a lifted mark unchanged, and rebuild_canvas leaves out only the one
  // at editing_index. Clearing that index is therefore enough to bring the mark back.
  s.live_mark.reset();
  s.editing_index.reset();
  s.interaction = {.mode = SnipMode::kEditing};
  platform::attach_ime(s.window, false);
  rebuild_canvas(s);
}

std::optional<std::uint8_t> button_at(const snip::ToolbarLayout& bar, Point p) {
  for (const snip::ToolbarButton& b : bar.buttons) {
    if (snip::contains(b.rect, p)) return b.id;
  }
  return std::nullopt;
}

void hover_button(SnipState& s, Point p) {
  const auto bar = current_toolbar(s);
  // kNoTool also serves as the id for no button under the pointer.
  s.hovered_button = bar ? button_at(*bar, p).value_or(snip::kNoTool) : snip::kNoTool;
  repaint_nothing(s);
}

// A size entry or a colour swatch of the property bar; false when `p` is
// not on the bar.
bool press_property_bar(SnipState& s, const std::optional<snip::ToolbarLayout>& bar, Point p) {
  const auto props = property_bar_at(s, bar);
  if (!props || !snip::contains(props->rect, p)) return false;
  for (const snip::SizeButton& b : props->sizes) {
    if (snip::contains({b.x, b.y, b.width, b.height}, p)) s.size_level = b.level;
  }
  if (props->colours) {
    for (const snip::Swatch& c : *props->colours) {
      if (snip::contains({c.x, c.y, c.width, c.height}, p)) s.colour = c.colour;
    }
  }
  // Runs even when the press fell between two entries; apply_style records nothing for a selected
  // mark that already has this style. The press still counts as taken, so it neither ends the
  // typing nor reaches the marks below.
  apply_style(s);
  return true;
}

void step_history(SnipState& s, bool forward) {
  // The step may remove or replace the mark at this index, so the selection goes first. It may
  // have been visible, which is why a frame is drawn even when there was nothing to step to.
  s.selected_index.reset();
  if (forward ? snip::redo(s.document) : snip::undo(s.document)) {
    rebuild_canvas(s);
  } else {
    repaint_nothing(s);
  }
}

// A toolbar button pressed; false when `p` is off the toolbar.
bool press_toolbar(SnipState& s, const std::optional<snip::ToolbarLayout>& bar, Point p) {
  if (!bar) return false;
  const auto id = button_at(*bar, p);
  // A press on the bar's background does nothing but is still taken; otherwise it would fall
  // through to the region and marks underneath.
  if (!id) return snip::contains(bar->rect, p);
  // Ids below kMarkKindCount are mark kinds and double as the tool's number, so the cast below
  // sees only the other buttons. Pressing the active tool's button again turns the tool off.
  if (*id < snip::kMarkKindCount) {
    s.tool = s.tool == *id ? snip::kNoTool : *id;
    s.selected_index.reset();
    repaint_nothing(s);
    return true;
  }
  switch (static_cast<snip::BarButton>(*id)) {
    case snip::BarButton::kUndo:
      step_history(s, false);
      break;
    case snip::BarButton::kRedo:
      step_history(s, true);
      break;
    case snip::BarButton::kClose:
      set_pending(s, PendingAction::kClose);
      break;
    case snip::BarButton::kPin:
      set_pending(s, PendingAction::kPin);
      break;
    case snip::BarButton::kRecognise:
      set_pending(s, PendingAction::kRecognizeText);
      break;
    case snip::BarButton::kSave:
      set_pending(s, shift_held() ? PendingAction::kSaveToFolder : PendingAction::kSaveAs);
      break;
    case snip::BarButton::kCopy:
      set_pending(s, PendingAction::kCopy);
      break;
  }
  return true;
}

// Typing begins with no mode data left from before.
void start_typing(SnipState& s) {
  s.interaction = {};
  begin_typing(s);
}

void begin_mark_drag(SnipState& s, DragSource source, std::size_t index, snip::Handle handle,
                     Point p) {
  // Nothing is lifted yet: until a move passes the drag threshold, moved stays false and the
  // release is treated as a click. For live text the index has no meaning.
  s.interaction = {
      .mode = source == DragSource::kLiveText ? SnipMode::kDraggingText : SnipMode::kDraggingMark,
      .start = p,
      .index = index,
      .handle = handle,
      .moved = false};
  // A copy of the mark as it stood at the press. Each move is worked out from it, and a cancelled
  // drag of live text puts it back.
  if (source == DragSource::kLiveText) {
    s.drag_origin = s.live_mark;
  } else if (index < s.document.marks.size()) {
    s.drag_origin = s.document.marks[index];
  } else {
    s.drag_origin.reset();
  }
}

// Starts a new mark of the tool's kind at `p` (the first crops the canvas).
void begin_mark(SnipState& s, MarkKind kind, Point p) {
  // Later marks reuse the crop. It stays valid because store_selection drops it whenever a region
  // is stored.
  if (!s.base_image) {
    if (!s.selection) return;
    auto crop = crop_screen_rect(s.screen_pixels, s.virtual_screen, *s.selection);
    if (!crop) return;
    s.committed_canvas = *crop;
    s.working_canvas = *crop;
    // Moved last, once both copies have been taken from it.
    s.base_image = std::move(*crop);
  }
  // These kinds are held by two points that coincide at the press. The others begin with one,
  // which for text is the corner text_box_contains measures from.
  const bool two_points = kind == MarkKind::kRect || kind == MarkKind::kEllipse ||
                          kind == MarkKind::kArrow || kind == MarkKind::kBlur;
  s.live_mark = snip::Mark{.points = two_points ? std::vector<Point>{p, p} : std::vector<Point>{p},
                           .text = {},
                           .size_level = s.size_level,
                           .colour = s.colour,
                           .kind = kind};
  s.editing_index.reset();
  // A new mark has no earlier pixels to erase, so redraw_live_mark must not join its bounds with
  // those of the mark before.
  s.live_bounds = {};
  if (kind == MarkKind::kText) {
    start_typing(s);
  } else {
    s.interaction = {.mode = SnipMode::kDrawing};
  }
  redraw_live_mark(s);
  place_ime_windows(s);
}

void press_editing(SnipState& s, Point p) {
  // Marks come before the tool: with a shape tool active, a press on an existing shape picks it up
  // instead of starting a new one. For the tools that draw over marks, hit_marks finds nothing.
  const auto hit = hit_marks(s, p);
  if (!hit) {
    if (s.selected_index) {
      s.selected_index.reset();
      repaint_nothing(s);
    }
    if (has_tool(s)) {
      if (s.selection && snip::contains(*s.selection, p)) {
        begin_mark(s, static_cast<MarkKind>(s.tool), p);
      }
      return;
    }
    // The region is fixed once something is drawn on it.
    if (!s.document.marks.empty() || !s.selection) return;
    // The reach around the edges grows with the monitor's scale: 6 pixels at 1.0, 9 at 1.5.
    const snip::SelectionZone zone =
        snip::selection_zone(*s.selection, p, round_to_i32(6 * scale_at(s, p)));
    if (zone.hit) {
      // The region at the press is kept so that each move is worked out from it and the release
      // can tell whether anything changed. Both edge steps are 0 when the whole region is grabbed.
      s.interaction = {.mode = SnipMode::kAdjusting,
                       .start = p,
                       .at_press = *s.selection,
                       .edge_dx = zone.horizontal,
                       .edge_dy = zone.vertical};
      return;
    }
    // The press fell off the region, so the region is given up and a new choice starts as it would
    // from idle.
    const Rect area = store_selection(s, std::nullopt);
    s.interaction = {.mode = SnipMode::kPressed, .start = p};
    s.hover_rect = hover_candidate(s, p);
    render(s, {area, *s.hover_rect});
    return;
  }
  // apply_style writes colour and size together, so both are taken from the mark here; otherwise
  // picking a new colour would also change its size. With the text tool this waits until the
  // release shows that the text is to be edited.
  if (s.tool != static_cast<std::uint8_t>(MarkKind::kText)) {
    const snip::Mark& mark = s.document.marks[hit->index];
    s.selected_index = hit->index;
    s.colour = mark.colour;
    s.size_level = mark.size_level;
    repaint_nothing(s);
  }
  begin_mark_drag(s, DragSource::kDocument, hit->index, hit->handle, p);
}

// The box is the text's layout with a margin of 2 pixels on each side, its right and bottom ends
// excluded. Text at (100, 50) measuring 80 by 20 takes x from 98 to 181 and y from 48 to 71. The
// sums are made in 64 bits, so a point near the 32-bit limit does not wrap.
bool text_box_contains(const SnipState& s, Point p) {
  const auto layout = live_text_layout(s);
  if (!layout || !s.live_mark || s.live_mark->points.empty()) return false;
  const Point a = s.live_mark->points.front();
  const std::int64_t x0 = std::int64_t{a.x} - 2;
  const std::int64_t y0 = std::int64_t{a.y} - 2;
  return p.x >= x0 && p.x < x0 + layout->width + 4 && p.y >= y0 && p.y < y0 + layout->height + 4;
}

void move_dragged_mark(SnipState& s, Point p) {
  if (!s.drag_origin || !s.selection) return;
  Interaction& in = s.interaction;
  if (!in.moved) {
    if (!snip::past_drag_threshold(in.start, p, bar_screen(s))) return;
    in.moved = true;
    // The first real move lifts the mark out of the document's picture: with editing_index set,
    // the rebuild leaves it off the committed canvas, and later moves redraw only the live copy.
    // Text being typed is live already.
    if (in.mode == SnipMode::kDraggingMark) {
      s.editing_index = in.index;
      s.live_mark = s.drag_origin;
      rebuild_canvas(s);
    }
  }
  // Worked out from the original and the press point, not from the last step, so clamping and
  // rounding do not add up during the drag.
  s.live_mark = snip::drag_mark(*s.drag_origin, in.handle, in.start, p, shift_held(), *s.selection);
  redraw_live_mark(s);
}

void release_dragged_mark(SnipState& s, Point p) {
  s.drag_origin.reset();
  // A copy, because the mode is replaced below while moved and index are still needed.
  const Interaction in = s.interaction;
  if (in.mode == SnipMode::kDraggingText) {
    s.interaction = {.mode = SnipMode::kTyping};
    // A press and release in place is a click, which sets the caret. No change is recorded in
    // either case, as the text is still live.
    if (!in.moved) caret_from_point(s, p);
    repaint_nothing(s);
    place_ime_windows(s);
    return;
  }
  if (in.moved) {
    s.interaction = {.mode = SnipMode::kEditing};
    // Moving out of an optional leaves it holding an emptied mark, hence the reset that follows.
    if (s.live_mark) snip::record_change(s.document, in.index, std::move(s.live_mark));
    s.live_mark.reset();
    s.editing_index.reset();
    rebuild_canvas(s);
    return;
  }
  if (in.index < s.document.marks.size() && s.document.marks[in.index].kind == MarkKind::kText) {
    const snip::Mark& mark = s.document.marks[in.index];
    s.live_mark = mark;
    s.colour = mark.colour;
    s.size_level = mark.size_level;
    // Must be set before the rebuild, or the text would show twice: once from the document and
    // once as the live mark.
    s.editing_index = in.index;
    start_typing(s);
    caret_from_point(s, p);
    rebuild_canvas(s);
    place_ime_windows(s);
    return;
  }
  // A click on a shape: the selection made at the press simply stays.
  s.interaction = {.mode = SnipMode::kEditing};
  repaint_nothing(s);
}

void finish_drawing(SnipState& s) {
  s.interaction = {.mode = SnipMode::kEditing};
  // The live mark is taken out before the rebuild, so a mark that finish_mark turns down
  // disappears without a trace in the history.
  std::optional<snip::Mark> mark = snip::finish_mark(std::exchange(s.live_mark, std::nullopt));
  if (mark) {
    // An index equal to the number of marks adds one. The same call replaces a mark after a drag
    // and, given no mark, deletes one in on_key_down.
    const std::size_t index = s.document.marks.size();
    const bool keep_selected = is_shape(mark->kind);
    snip::record_change(s.document, index, std::move(mark));
    s.selected_index = keep_selected ? std::optional(index) : std::nullopt;
  }
  rebuild_canvas(s);
}

void copy_colour_under_pointer(SnipState& s) {
  if (!snip::contains(s.virtual_screen, s.pointer)) return;
  // The mask drops the top byte and keeps the three colour bytes: 0xFF336699 becomes 0x336699.
  const std::uint32_t colour =
      frozen_pixel(s.screen_pixels, s.virtual_screen, s.pointer) & 0xFFFFFF;
  const std::string text = snip::color_text(colour, s.hex_colour_text);
  (void)set_clipboard_text(text);
  queue_notice(i18n::translate("snip.color_copied", {{"color", text}}), kColorCopiedMillis);
}

void restore_last_region(SnipState& s) {
  const auto last = snip::last_region().recall();
  if (!last) return;
  // The remembered region may reach past the present screen, so it is cut to it; if nothing is
  // left, the current state stays as it is.
  const Rect r = snip::intersection(*last, s.virtual_screen);
  if (!snip::is_empty(r)) select_rect(s, r);
}

void nudge_selection(SnipState& s, std::int32_t dx, std::int32_t dy) {
  // Ctrl wins when Shift is held too. The selection must exist, which the caller has checked.
  const snip::NudgeMode mode = ctrl_held()    ? snip::NudgeMode::kGrow
                               : shift_held() ? snip::NudgeMode::kShrink
                                              : snip::NudgeMode::kMove;
  const Rect moved = snip::nudge_rect(*s.selection, mode, dx, dy, s.virtual_screen);
  // A step that changes nothing is dropped, because set_selection would still throw away the crop
  // and any steps left to redo.
  if (moved != *s.selection) set_selection(s, moved);
}

// Moves only the system cursor; the stored pointer is left for on_mouse_move to update. The 64-bit
// sum is clamped, so it cannot wrap.
void move_pointer(const SnipState& s, std::int32_t dx, std::int32_t dy) {
  platform::set_cursor_pos({snip::clamp_to_i32(std::int64_t{s.pointer.x} + dx),
                            snip::clamp_to_i32(std::int64_t{s.pointer.y} + dy)});
}

// The resize cursor of an edge or corner; the move cursor for the middle.
platform::CursorShape edge_cursor(std::int32_t dx, std::int32_t dy) {
  using platform::CursorShape;
  // Equal signs mean the top-left corner (-1, -1) or the bottom-right one (1, 1), which share a
  // diagonal; unequal signs mean the other two.
  if (dx != 0 && dy != 0)
    return (dx > 0) == (dy > 0) ? CursorShape::kSizeNwse : CursorShape::kSizeNesw;
  if (dx != 0) return CursorShape::kSizeWe;
  if (dy != 0) return CursorShape::kSizeNs;
  return CursorShape::kSizeAll;
}

platform::CursorShape handle_cursor(const snip::Handle& handle) {
  if (const auto* edge = std::get_if<snip::EdgeHandle>(&handle)) {
    return edge_cursor(edge->dx, edge->dy);
  }
  return platform::CursorShape::kSizeAll;
}

// The working canvas made again from the committed one within `changed`
// (relative to the selection), the live mark drawn over it, and that area
// repainted. A mark drawn from its outline is drawn only there; the others
// need `changed` to hold all of their bounds. `live_bounds` must already be
// the live mark's.
void redraw_live_part(SnipState& s, const Rect& changed) {
  // Callers have checked that there is a selection and a live mark.
  const Rect& sel = *s.selection;
  const CaptureImage& from = s.committed_canvas;
  CaptureImage& to = s.working_canvas;
  // The rows below are addressed by the same index in both canvases, so their sizes must agree;
  // otherwise the working canvas is replaced whole.
  if (!is_valid(from) || to.width != from.width || to.height != from.height) {
    to = from;
  }
  const Rect area = snip::intersection(changed, {0, 0, static_cast<std::int32_t>(from.width),
                                                 static_cast<std::int32_t>(from.height)});
  const double scale = selection_scale(s);
  const snip::Mark& live = *s.live_mark;
  // A stroke's new point lies within its bounds: drawn straight over the
  // committed canvas, with no copy first.
  const bool direct = snip::intersection(area, s.live_bounds) == area &&
                      draw_mark_within(from, to, live, sel.x, sel.y, scale, area, s.stroke_scratch);
  if (!direct) {
    for (std::int32_t y = area.y; y < area.y + area.height; ++y) {
      // The index of the row's first pixel to copy: with a width of 100, x 10 and y 3 it is 310.
      // The intersection above keeps x and y from being negative.
      const std::size_t row =
          static_cast<std::size_t>(y) * from.width + static_cast<std::size_t>(area.x);
      std::copy_n(from.pixels.begin() + static_cast<std::ptrdiff_t>(row), area.width,
                  to.pixels.begin() + static_cast<std::ptrdiff_t>(row));
    }
    // False means a mark that depends on the pixels around it. draw_mark then covers all its
    // bounds, which must have been restored just above, or a blur would be laid over its own
    // earlier result.
    if (!draw_mark_within(to, to, live, sel.x, sel.y, scale, area, s.stroke_scratch)) {
      draw_mark(to, live, sel.x, sel.y, scale, layouts());
    }
  }
  if (snip::is_empty(area)) {
    repaint_nothing(s);
    return;
  }
  render(s, {{snip::clamp_to_i32(std::int64_t{area.x} + sel.x),
              snip::clamp_to_i32(std::int64_t{area.y} + sel.y), area.width, area.height}});
}

// The pointer drawing on: a stroke, which only ever gains points, changes
// only the rows its new segment reaches. The rasteriser's edge smoothing of
// a row depends on everything the row crosses, so those rows are drawn
// again across the whole stroke.
void extend_live_mark(SnipState& s, Point p) {
  snip::Mark& mark = *s.live_mark;
  // Taken before the call, so that afterwards it shows whether a point was added.
  const std::size_t count = mark.points.size();
  snip::extend_mark(mark, p, shift_held());
  const bool stroke = mark.kind == MarkKind::kPen || mark.kind == MarkKind::kMarker;
  // With no earlier point, count - 1 below would wrap around; such a mark takes the full redraw.
  if (!stroke || count == 0 || !s.selection || !s.base_image) {
    redraw_live_mark(s);
    return;
  }
  if (mark.points.size() == count) {  // the same point again
    repaint_nothing(s);
    return;
  }
  const Rect& sel = *s.selection;
  const double scale = selection_scale(s);
  // Starts at the last old point so the joining segment is covered: after growing from 5 points to
  // 6 it holds the fifth and sixth. It is only measured, not drawn.
  snip::Mark tail{
      .points = {mark.points.begin() + static_cast<std::ptrdiff_t>(count - 1), mark.points.end()},
      .text = {},
      .size_level = mark.size_level,
      .colour = mark.colour,
      .kind = mark.kind};
  // Overwritten without joining the old bounds, since a stroke that only gains points has nothing
  // to erase. It must be set before redraw_live_part reads it.
  s.live_bounds = mark_bounds(mark, sel.x, sel.y, scale, layouts());
  const Rect segment = mark_bounds(tail, sel.x, sel.y, scale, layouts());
  redraw_live_part(s, {s.live_bounds.x, segment.y, s.live_bounds.width, segment.height});
}

}  // namespace

snip::BarScreen bar_screen(const SnipState& s) {
  return {s.monitors, s.virtual_screen};
}

double scale_at(const SnipState& s, Point p) {
  if (s.monitors.empty()) return 1.0;
  return snip::monitor_at(s.monitors, p, s.virtual_screen).scale;
}

// One scale for the whole region, that of the monitor at its centre, so a mark crossing two
// monitors keeps one width. A region at x 1800 with a width of 400 is judged at x 2000.
double selection_scale(const SnipState& s) {
  if (!s.selection) return 1.0;
  const Rect& r = *s.selection;
  return scale_at(s, {snip::clamp_to_i32(std::int64_t{r.x} + r.width / 2),
                      snip::clamp_to_i32(std::int64_t{r.y} + r.height / 2)});
}

// Worked out anew from the selection and mode on each call, so a result goes stale as soon as
// either changes.
std::optional<snip::ToolbarLayout> current_toolbar(const SnipState& s) {
  return snip::toolbar_layout(s.selection, s.interaction.mode, bar_screen(s));
}

std::optional<snip::PropertyBarLayout> property_bar_at(
    const SnipState& s, const std::optional<snip::ToolbarLayout>& toolbar) {
  const snip::Mark* selected = selected_mark(s);
  const auto kind =
      snip::property_bar_tool(s.tool, selected ? std::optional(selected->kind) : std::nullopt);
  return snip::property_bar_layout(toolbar, kind, bar_screen(s));
}

bool over_toolbar(const SnipState& s, Point p) {
  const auto bar = current_toolbar(s);
  if (!bar) return false;
  if (snip::contains(bar->rect, p)) return true;
  const auto props = property_bar_at(s, bar);
  return props && snip::contains(props->rect, p);
}

// Adjusting counts as an edge drag only when an edge step is set; moving the whole region does
// not.
bool magnifier_visible(const SnipState& s) {
  const auto bar = current_toolbar(s);
  const Interaction& in = s.interaction;
  return snip::magnifier_shown(
      in.mode, in.mode == SnipMode::kAdjusting && (in.edge_dx != 0 || in.edge_dy != 0),
      s.magnifier_on, bar && snip::contains(bar->rect, s.pointer));
}

Rect hover_candidate(const SnipState& s, Point p) {
  return snip::hover_candidate(s.window_rects, p, bar_screen(s));
}

std::optional<MarkHit> hit_marks(const SnipState& s, Point p) {
  const bool text_tool = s.tool == static_cast<std::uint8_t>(MarkKind::kText);
  if (has_tool(s) && !text_tool && !is_shape(static_cast<MarkKind>(s.tool))) return std::nullopt;
  const double scale = selection_scale(s);
  // The selected mark's handles are tried before any body, or a handle lying over another mark
  // would pick up that mark instead. Each reaches 5 pixels either way at scale 1 and 10 at scale
  // 2.
  if (const snip::Mark* selected = selected_mark(s)) {
    const std::int64_t e = round_to_i32(5 * scale);
    for (const snip::PlacedHandle& h : snip::mark_handles(*selected)) {
      if (std::abs(std::int64_t{h.at.x} - p.x) <= e && std::abs(std::int64_t{h.at.y} - p.y) <= e) {
        return MarkHit{*s.selected_index, h.handle};
      }
    }
  }
  // From the last mark down, because later marks are painted over earlier ones and the one on top
  // should win. Testing before decrementing lets the unsigned index end at 0 and copes with an
  // empty document.
  for (std::size_t i = s.document.marks.size(); i-- > 0;) {
    if (s.editing_index == i) continue;
    const snip::Mark& mark = s.document.marks[i];
    if (text_tool ? mark.kind != MarkKind::kText : !is_shape(mark.kind)) continue;
    bool hit = false;
    if (mark.kind == MarkKind::kText) {
      // An origin of (0, 0) leaves the bounds in virtual-screen coordinates, the same as the
      // point.
      hit = snip::contains(mark_bounds(mark, 0, 0, scale, layouts()), p);
    } else {
      const auto stroke =
          static_cast<float>(snip::stroke_width(mark.kind, mark.size_level) * scale);
      // Half the stroke plus 4 scaled pixels of slack: a stroke 6 pixels wide at scale 1 is hit up
      // to 7 pixels from its line.
      hit = snip::mark_hit(mark, p, 4 * scale + 0.5 * stroke);
    }
    if (hit) return MarkHit{i, snip::BodyHandle{}};
  }
  return std::nullopt;
}

// Storing a region also drops the marks and their history, even when it equals the old one. Mode
// and tool stay as they are.
void set_selection(SnipState& s, std::optional<Rect> region) {
  const Rect area = store_selection(s, region);
  render(s, snip::is_empty(area) ? std::vector<Rect>{} : std::vector<Rect>{area});
}

void select_rect(SnipState& s, const Rect& region) {
  s.live_mark.reset();
  s.editing_index.reset();
  s.tool = snip::kNoTool;
  s.interaction = {.mode = SnipMode::kEditing};
  // The candidate's highlight goes too.
  const Rect hovered = std::exchange(s.hover_rect, std::nullopt).value_or(Rect{});
  const Rect area = store_selection(s, region);
  render(s, {area, hovered});
}

// Needed after a change to the document or to editing_index, since redraw_live_mark builds on the
// committed canvas as it finds it.
void rebuild_canvas(SnipState& s) {
  if (!s.selection || !s.base_image) {
    repaint_nothing(s);
    return;
  }
  const Rect& sel = *s.selection;
  const double scale = selection_scale(s);
  s.committed_canvas = *s.base_image;
  // In document order, since mosaic and blur are computed from the pixels already beneath them.
  for (std::size_t i = 0; i < s.document.marks.size(); ++i) {
    if (s.editing_index == i) continue;
    draw_mark(s.committed_canvas, s.document.marks[i], sel.x, sel.y, scale, layouts());
  }
  s.working_canvas = s.committed_canvas;
  // Must describe the mark on the new working canvas, because the next redraw_live_mark erases
  // exactly this area.
  s.live_bounds = {};
  if (s.live_mark) {
    draw_mark(s.working_canvas, *s.live_mark, sel.x, sel.y, scale, layouts());
    s.live_bounds = mark_bounds(*s.live_mark, sel.x, sel.y, scale, layouts());
  }
  render(s, {sel});
}

void redraw_live_mark(SnipState& s) {
  if (!s.selection || !s.live_mark || !s.base_image) return;
  const Rect& sel = *s.selection;
  const Rect now = mark_bounds(*s.live_mark, sel.x, sel.y, selection_scale(s), layouts());
  // The old bounds are included to erase the mark where it was: moving from x 10–30 to 20–40
  // redraws 10–40. The exchange stores the new bounds before redraw_live_part needs them.
  redraw_live_part(s, snip::union_of(std::exchange(s.live_bounds, now), now));
}

// For changes that leave the canvases alone, such as the tool, the hovered button or the selected
// mark: a frame with no area named.
void repaint_nothing(SnipState& s) {
  render(s, {});
}

// The order decides who gets the press. Text being typed comes first, then the property bar,
// before the text is committed, so that a new colour or size still reaches it. Only then are the
// toolbar and the region tried.
void on_mouse_down(SnipState& s, Point p) {
  const bool was_typing = s.interaction.mode == SnipMode::kTyping;
  if (was_typing && text_box_contains(s, p)) {
    begin_mark_drag(s, DragSource::kLiveText, 0, snip::BodyHandle{}, p);
    return;
  }
  const auto bar = current_toolbar(s);
  if (bar && press_property_bar(s, bar, p)) return;
  commit_text(s);
  // The bar as it stands after the text went into the document.
  if (press_toolbar(s, current_toolbar(s), p)) return;
  // A press beside the text only ends the typing and does not also start another mark.
  if (was_typing) return;
  switch (s.interaction.mode) {
    case SnipMode::kIdle:
      s.interaction = {.mode = SnipMode::kPressed, .start = p};
      return;
    case SnipMode::kEditing:
      press_editing(s, p);
      return;
    default:
      return;
  }
}

void on_mouse_move(SnipState& s, Point p) {
  s.pointer = p;
  // A copy, since the mode may be replaced below while its start point is still in use.
  const Interaction in = s.interaction;
  switch (in.mode) {
    case SnipMode::kIdle: {
      const Rect c = hover_candidate(s, p);
      if (s.hover_rect == c) {
        repaint_nothing(s);
        return;
      }
      const auto before = std::exchange(s.hover_rect, c);
      repaint_change(s, before, c);
      return;
    }
    case SnipMode::kPressed: {
      // Still a click as far as can be told, so the highlighted candidate stays for on_mouse_up to
      // take.
      if (!snip::past_drag_threshold(in.start, p, bar_screen(s))) {
        hover_button(s, p);
        return;
      }
      const auto before = std::exchange(s.hover_rect, std::nullopt);
      s.interaction = {.mode = SnipMode::kSelecting, .start = in.start};
      const Rect r = snip::spanned_rect(in.start, p, s.virtual_screen);
      s.selection = r;
      repaint_change(s, before, r);
      return;
    }
    case SnipMode::kSelecting:
    case SnipMode::kAdjusting: {
      const Rect r =
          in.mode == SnipMode::kSelecting
              ? snip::spanned_rect(in.start, p, s.virtual_screen)
              : snip::drag_rect(in.at_press, in.edge_dx, in.edge_dy, in.start, p, s.virtual_screen);
      // Written directly rather than through store_selection: the crop and document are kept until
      // the release shows whether the region really changed.
      const auto before = std::exchange(s.selection, r);
      repaint_change(s, before, r);
      return;
    }
    case SnipMode::kDrawing:
      if (s.live_mark) {
        // The pointer may leave the region while drawing, but the mark's points are held inside
        // it.
        extend_live_mark(s, snip::clamp_into(p, s.selection.value_or(s.virtual_screen)));
      }
      return;
    case SnipMode::kDraggingText:
    case SnipMode::kDraggingMark:
      move_dragged_mark(s, p);
      return;
    case SnipMode::kEditing:
    case SnipMode::kTyping:
      hover_button(s, p);
      return;
  }
}

void on_mouse_up(SnipState& s, Point p) {
  switch (s.interaction.mode) {
    case SnipMode::kPressed: {
      // The drag threshold was never passed, so this is a click and the highlighted candidate
      // becomes the region.
      const Rect r = std::exchange(s.hover_rect, std::nullopt).value_or(hover_candidate(s, p));
      s.interaction = {.mode = SnipMode::kEditing};
      set_selection(s, r);
      return;
    }
    case SnipMode::kAdjusting:
      // A click on an edge, or a drag that came back to its start, keeps the crop and the steps
      // still open to redo.
      if (s.selection == s.interaction.at_press) {
        s.interaction = {.mode = SnipMode::kEditing};
        repaint_nothing(s);
        return;
      }
      [[fallthrough]];
    case SnipMode::kSelecting:
      s.interaction = {.mode = SnipMode::kEditing};
      // Looks like storing the same value, but it is what drops the crop and document belonging to
      // the region before the drag.
      set_selection(s, s.selection);
      return;
    case SnipMode::kDrawing:
      finish_drawing(s);
      return;
    case SnipMode::kDraggingText:
    case SnipMode::kDraggingMark:
      release_dragged_mark(s, p);
      return;
    default:
      return;
  }
}

// Each click in editing mode undoes one layer: the selected mark, then the tool, then the region.
// From idle the next one closes the capture.
void on_right_button_up(SnipState& s) {
  switch (s.interaction.mode) {
    case SnipMode::kIdle:
    case SnipMode::kPressed:
      set_pending(s, PendingAction::kClose);
      return;
    case SnipMode::kEditing:
      if (s.selected_index) {
        s.selected_index.reset();
        repaint_nothing(s);
      } else if (has_tool(s)) {
        s.tool = snip::kNoTool;
        repaint_nothing(s);
      } else {
        reset_to_idle(s);
      }
      return;
    case SnipMode::kSelecting:
    case SnipMode::kAdjusting:
      reset_to_idle(s);
      return;
    case SnipMode::kDraggingText:
      // Only the drag is cancelled: the text returns to where it was picked up and typing goes on.
      // live_bounds still holds the dragged place, so the redraw erases it there.
      s.live_mark = std::exchange(s.drag_origin, std::nullopt);
      s.interaction = {.mode = SnipMode::kTyping};
      redraw_live_mark(s);
      return;
    case SnipMode::kDraggingMark:
      s.drag_origin.reset();
      discard_live_mark(s);
      return;
    case SnipMode::kDrawing:
    case SnipMode::kTyping:
      discard_live_mark(s);
      return;
  }
}

void on_key_down(SnipState& s, std::uint32_t vk, bool repeated) {
  // Typing takes the keys before any shortcut, so letters such as C or W go to the text.
  if (s.interaction.mode == SnipMode::kTyping) {
    on_typing_key(s, vk, ctrl_held());
    return;
  }
  if (s.interaction.dragging()) return;
  const bool ctrl = ctrl_held();
  const bool finishing = s.selection && s.interaction.mode == SnipMode::kEditing;
  // Does nothing unless a region is set and no other interaction is under way.
  const auto finish = [&](PendingAction action) {
    if (finishing) set_pending(s, action);
  };
  const PendingAction copy =
      s.ocr_engine == kNoRecognition ? PendingAction::kCopy : PendingAction::kRecognizeText;
  switch (vk) {
    case vk::kShift:
      // Holding Shift sends repeats, which would otherwise flip the colour format back and forth.
      if (!repeated && magnifier_visible(s)) {
        s.hex_colour_text = !s.hex_colour_text;
        repaint_nothing(s);
      }
      return;
    case vk::kEscape:
      if (s.selected_index) {
        s.selected_index.reset();
        repaint_nothing(s);
      } else {
        set_pending(s, PendingAction::kClose);
      }
      return;
    case vk::kDelete:
      if (s.selected_index) {
        // The selection is cleared first, since after the removal the index could name the mark
        // that moved into its place.
        const std::size_t i = *std::exchange(s.selected_index, std::nullopt);
        snip::record_change(s.document, i, std::nullopt);
        rebuild_canvas(s);
      }
      return;
    case vk::kReturn:
      finish(copy);
      return;
    case vk::kF3:
      finish(PendingAction::kPin);
      return;
    case vk::kLeft:
    case vk::kUp:
    case vk::kRight:
    case vk::kDown:
      // The same rule as for the mouse: the region moves only while no tool is active and nothing
      // is drawn on it.
      if (finishing && !has_tool(s) && s.document.marks.empty()) {
        nudge_selection(s,
                        vk == vk::kLeft    ? -1
                        : vk == vk::kRight ? 1
                                           : 0,
                        vk == vk::kUp     ? -1
                        : vk == vk::kDown ? 1
                                          : 0);
      }
      return;
    default:
      break;
  }
  // Every branch returns, so Ctrl+A or Ctrl+S does not also move the pointer as the plain letter
  // does.
  if (ctrl) {
    switch (vk) {
      case 'A':
        select_rect(s, snip::monitor_at(s.monitors, s.pointer, s.virtual_screen).rect);
        return;
      case 'C':
        finish(copy);
        return;
      case 'S':
        finish(shift_held() ? PendingAction::kSaveToFolder : PendingAction::kSaveAs);
        return;
      case 'T':
        finish(PendingAction::kRecognizeText);
        return;
      case 'Z':
      case 'Y':
        step_history(s, vk == 'Y');
        return;
      default:
        return;
    }
  }
  switch (vk) {
    case 'C':
      if (magnifier_visible(s)) copy_colour_under_pointer(s);
      return;
    case 'R':
      restore_last_region(s);
      return;
    case 'W':
      move_pointer(s, 0, -1);
      return;
    case 'A':
      move_pointer(s, -1, 0);
      return;
    case 'S':
      move_pointer(s, 0, 1);
      return;
    case 'D':
      move_pointer(s, 1, 0);
      return;
    default:
      return;
  }
}

void on_wheel(SnipState& s, std::int32_t delta) {
  if (s.interaction.dragging() || (!has_tool(s) && !s.selected_index)) return;
  if (delta > 0) {
    // Each call moves one level whatever the size of delta. The level is unsigned, so the check
    // for 0 below keeps it from wrapping.
    s.size_level = std::min(s.size_level + 1, kMaxSizeLevel);
  } else if (s.size_level > 0) {
    --s.size_level;
  }
  apply_style(s);
}

void apply_style(SnipState& s) {
  if (s.interaction.mode == SnipMode::kTyping) {
    // Text being typed is changed in place with no history step, as it is not in the document yet.
    if (s.live_mark) {
      s.live_mark->colour = s.colour;
      s.live_mark->size_level = s.size_level;
    }
    redraw_live_mark(s);
    place_ime_windows(s);
    return;
  }
  if (const snip::Mark* selected = selected_mark(s)) {
    snip::Mark styled = *selected;
    styled.colour = s.colour;
    styled.size_level = s.size_level;
    // A mark that already looks like this gets no history step, so undo does not stop at changes
    // nobody can see.
    if (styled != *selected) {
      snip::record_change(s.document, *s.selected_index, std::move(styled));
      rebuild_canvas(s);
      return;
    }
  }
  repaint_nothing(s);
}

// Acts like Enter, but only on the bare region: with a tool or a selected mark, or over a bar, the
// two clicks keep their ordinary meaning.
bool finish_on_double_click(SnipState& s, Point p) {
  if (s.interaction.mode != SnipMode::kEditing || has_tool(s) || s.selected_index || !s.selection ||
      !snip::contains(*s.selection, p) || over_toolbar(s, p)) {
    return false;
  }
  set_pending(
      s, s.ocr_engine == kNoRecognition ? PendingAction::kCopy : PendingAction::kRecognizeText);
  return true;
}

platform::CursorShape cursor_for(const SnipState& s, Point p) {
  using platform::CursorShape;
  if (over_toolbar(s, p)) return CursorShape::kArrow;
  const Interaction& in = s.interaction;
  // During the drag the cursor follows the edge that was grabbed, even when the pointer is no
  // longer over it.
  if (in.mode == SnipMode::kAdjusting) return edge_cursor(in.edge_dx, in.edge_dy);
  if (in.dragging()) return handle_cursor(in.handle);
  if (const auto hit = hit_marks(s, p)) return handle_cursor(hit->handle);
  const bool inside = s.selection && snip::contains(*s.selection, p);
  if (inside && s.tool == static_cast<std::uint8_t>(MarkKind::kText)) return CursorShape::kIBeam;
  // The same conditions as in press_editing, so a resize or move cursor shows just where a press
  // would begin adjusting.
  if (in.mode == SnipMode::kEditing && !has_tool(s) && s.document.marks.empty() && s.selection) {
    const snip::SelectionZone zone =
        snip::selection_zone(*s.selection, p, round_to_i32(6 * scale_at(s, p)));
    if (zone.hit) return edge_cursor(zone.horizontal, zone.vertical);
  }
  return CursorShape::kCross;
}

}  // namespace tw::win
