// The capture editor's handlers: choosing the region (hovering a window,
// dragging a rectangle, adjusting it), starting, dragging and deleting
// marks, the keys, the wheel's size steps, the colour and size of marks,
// and the pixel layers that show them. Each handler runs on the state the
// window procedure borrowed and repaints what it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/shell/snip/bar_layout.h"
#include "core/shell/snip/geometry.h"
#include "core/shell/snip/marks.h"
#include "platform/types/types.h"
#include "win/snip/snip_state.h"

namespace tw::win {

// The monitors (the virtual screen without any) bars and labels are placed on.
snip::BarScreen bar_screen(const SnipState& state);
// The scale of the monitor under `p`; of the selection's centre (1 without
// a selection), which marks are drawn, measured and hit-tested with.
double scale_at(const SnipState& state, snip::Point p);
double selection_scale(const SnipState& state);

// The toolbar while a selection is worked on, and the property bar of the
// chosen tool (else of the selected mark) beyond it.
std::optional<snip::ToolbarLayout> current_toolbar(const SnipState& state);
std::optional<snip::PropertyBarLayout> property_bar_at(
    const SnipState& state, const std::optional<snip::ToolbarLayout>& toolbar);
// Whether `p` lies on the toolbar or the property bar.
bool over_toolbar(const SnipState& state, snip::Point p);
// Whether the magnifier shows: never over the toolbar, always while the
// region is being chosen or resized, else as the Alt key toggled it.
bool magnifier_visible(const SnipState& state);

// The window under `p` clipped to its monitor, or the monitor.
snip::Rect hover_candidate(const SnipState& state, snip::Point p);

struct MarkHit {
  std::size_t index = 0;
  snip::Handle handle = snip::BodyHandle{};
};
// A handle of the selected mark, else the topmost mark under `p` that the
// chosen tool may pick up (none while a drawing tool is chosen).
std::optional<MarkHit> hit_marks(const SnipState& state, snip::Point p);

// Stores the region (none: no region), which drops the marks, and repaints
// the old and new region.
void set_selection(SnipState& state, std::optional<snip::Rect> region);
// Takes `region` as the selection for editing: no live mark, no tool.
void select_rect(SnipState& state, const snip::Rect& region);

// Redraws the committed canvas from the document (leaving out the mark
// lifted for editing), the live mark over it, and repaints the selection.
void rebuild_canvas(SnipState& state);
// Redraws the live mark over the committed canvas within its old and new
// bounds only, and repaints that area.
void redraw_live_mark(SnipState& state);
// A frame with no area of the caller's (only changed overlay items).
void repaint_nothing(SnipState& state);

void on_mouse_down(SnipState& state, snip::Point p);
void on_mouse_move(SnipState& state, snip::Point p);
void on_mouse_up(SnipState& state, snip::Point p);
void on_right_button_up(SnipState& state);
// `repeated`: the key was already down (auto-repeat).
void on_key_down(SnipState& state, std::uint32_t vk, bool repeated);
// A wheel step changes the size of the chosen tool or the selected mark.
void on_wheel(SnipState& state, std::int32_t delta);
// Gives the live text or the selected mark the current colour and size.
void apply_style(SnipState& state);
// A double click inside the selection with nothing chosen finishes the
// session (copy, or recognise in a recognition session); false when it
// does not apply.
bool finish_on_double_click(SnipState& state, snip::Point p);

// The cursor for the pointer at `p`.
platform::CursorShape cursor_for(const SnipState& state, snip::Point p);

}  // namespace tw::win
