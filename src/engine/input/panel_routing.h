// Input while the gesture list is open: clicks, moves, the wheel and typed
// keys go to the list first; anything it leaves goes on to the ordinary
// handling, possibly after the list was closed.
#pragma once

#include <optional>

#include "engine/input/input_event.h"
#include "engine/state/engine.h"

namespace tw::engine {

// The verdict when the open list took the event; nothing when the ordinary
// handling goes on (also without an open list).
std::optional<Verdict> route_to_panel(Engine& engine, const InputEvent& event);

// The character a key types into the search line (space, digits, letters
// in lower case, "-"), or nothing.
std::optional<char> panel_key_char(std::uint16_t code);

}  // namespace tw::engine
