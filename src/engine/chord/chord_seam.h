// Where the input handler meets the left-button chords: the five entry
// points it calls. Chords are not built yet: nothing is ever armed, so a
// Left press and everything after it pass untouched.
#pragma once

#include <cstdint>

#include "engine/state/engine.h"

namespace tw::engine {

// Arms a chord on a Left press at (x, y) while no capture runs. Arms nothing yet.
void arm_left_chord(Engine& engine, std::int32_t x, std::int32_t y);
// A key while a chord is armed; true = pass. Passes everything yet.
bool chord_key(Engine& engine, std::uint16_t code);
// A further button pressed while a chord is armed; true = the chord took
// it (the press is swallowed). Takes nothing yet.
bool chord_button(Engine& engine, std::uint8_t button);
// A wheel step while a chord is armed; true = pass. Passes everything yet.
bool chord_wheel(Engine& engine, std::int32_t step);
// The Left release of an armed chord; true = pass. Passes yet.
bool chord_release(Engine& engine);

}  // namespace tw::engine
