// Left-button chords: Left held with further keys or buttons (decided at
// the Left release) or with one wheel step (fired at once). The input
// handler calls these while no capture runs. Engine thread only.
#pragma once

#include <cstdint>
#include <span>

#include "core/config/config/mouse_button.h"
#include "engine/input/input_event.h"
#include "engine/state/engine.h"

namespace tw::engine {

// The key wait: keys are taken only this long after the Left press.
inline constexpr std::chrono::seconds kChordKeyWait{3};

// Arms a chord on a Left press at (x, y) over a window where gestures run;
// the press itself always passes.
void arm_left_chord(Engine& engine, std::int32_t x, std::int32_t y);
// A key (code below 255, not a modifier) while a chord is armed and
// neither expired nor fired.
Verdict chord_key(Engine& engine, std::uint16_t code);
// A further button pressed while a chord is armed; true = the chord took
// it (the press and its release are swallowed).
bool chord_button(Engine& engine, config::MouseButton button);
// A wheel step while a chord is armed.
Verdict chord_wheel(Engine& engine, std::int32_t step);
// The Left release of an armed chord (taken out of the engine).
Verdict chord_release(Engine& engine);

// True when an enabled left-chord binding of the chord target's scopes
// begins exactly (key codes compared as they are) with [Left, presses…].
bool chord_has_prefix(const Engine& engine, std::span<const Press> presses);

}  // namespace tw::engine
