// What the engine does when the monitor layout changes: drop the gesture in
// progress and the gesture list, rebuild the overlay and reread the monitors.
#pragma once

#include "engine/state/engine.h"

namespace tw::engine {

// Resets the engine, closes an open gesture list, replaces the overlay with
// a new one when the host can make it (else keeps the old), reloads the
// monitor rectangles (the overlay's bounds when there are none) and clears
// the edge dwell and latch. Engine thread only.
void handle_display_change(Engine& engine);

}  // namespace tw::engine
