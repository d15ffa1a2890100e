// The capture editor's typing mode: characters and editing keys for the
// live text mark, its layout at the selection's scale, the box and caret
// the frame shows, the input method's windows at the caret, and committing
// the text into the document.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/shell/snip/geometry.h"
#include "core/shell/snip/overlay.h"
#include "core/shell/snip/text_layout.h"
#include "win/snip/snip_state.h"

namespace tw::win {

// Enters the typing mode for the live text mark: caret at 0, the input
// method attached and a waiting surrogate half forgotten.
void begin_typing(SnipState& state);

// One UTF-16 unit of a character message while typing: a character outside
// the basic plane is joined from its halves (a lone half is dropped), Esc
// commits, anything else is typed into the live mark.
void on_char(SnipState& state, char16_t unit);
// A key while typing: Home, End, Left, Right, Up and Down move the caret,
// Delete removes the character after it and Ctrl+V pastes the clipboard's
// text; other keys do nothing (they arrive as characters).
void on_typing_key(SnipState& state, std::uint32_t vk, bool ctrl);
// Leaves the typing mode: the live text goes into the document (a blank one
// is dropped, and an opened mark emptied is deleted), with history.
void commit_text(SnipState& state);

// The live mark's layout when it is a text mark; none otherwise or when no
// layout can be made.
std::shared_ptr<const snip::TextLayout> live_text_layout(const SnipState& state);
// The text box (2 pixels around the text) and the caret while typing or
// dragging the box (caret height 0 then); none without a layout.
std::optional<snip::TextFrameItem> caret_geometry(const SnipState& state);
// Puts the caret at the stop nearest to a screen point.
void caret_from_point(SnipState& state, snip::Point p);
// Puts the input method's composition window at the caret and its
// candidates one line below, while typing.
void place_ime_windows(const SnipState& state);

}  // namespace tw::win
