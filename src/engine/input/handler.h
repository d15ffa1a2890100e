// The engine's single entry for input and the ways a capture starts: a
// trigger press, the floater, an edge (recognize.h). Also the click replay
// and the full-screen pause test they share. Engine thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config/config/mouse_button.h"
#include "core/gesture/matching/input_pattern.h"
#include "core/gesture/target/target_window.h"
#include "engine/input/input_event.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Handles one event from the hooks; `injected` is the system's injected
// flag (the program's own marked input never arrives).
Verdict handle_input_event(Engine& engine, const InputEvent& event, bool injected);

// A button press while no capture runs.
Verdict begin_capture_on_down(Engine& engine, config::MouseButton button, std::int32_t x,
                              std::int32_t y);

// Makes a new capture begun by `trigger` at (x, y) aimed at `target`,
// replacing any other.
void start_capture(Engine& engine, const Trigger& trigger, std::int32_t x, std::int32_t y,
                   std::optional<TargetWindow> target);

// A stroke begun on the floater button; true when a capture was started.
bool floater_begin(Engine& engine, config::MouseButton button, std::int32_t x, std::int32_t y);

// Has the host send `button`'s down (and up for a click), expecting their
// copies back; a click is refused after more than five in the last second.
void replay_click(Engine& engine, config::MouseButton button, ButtonReplay replay);

// The foreground window covers its monitor and gestures pause there.
bool fullscreen_pause_now(Engine& engine);

}  // namespace tw::engine
