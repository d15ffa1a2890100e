// Starting a screen effect: one at a time, on the thread "fx". Any thread;
// returns at once.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/clock/clock.h"
#include "platform/types/types.h"
#include "win/effect/effect_window.h"

namespace tw::win {

// Plays effect number `effect` (0-8) at `origin` (the cursor when none) on
// a new thread "fx", frames timed on the desktop clock. While an effect
// plays, logs "特效 {} 正在播放，忽略新的请求" and does nothing; when the
// thread cannot be started, nothing plays and the next request may.
void launch_effect(std::uint8_t effect, std::optional<platform::PointI> origin);
// The same with the frame clock and the effect maker given.
void launch_effect(std::uint8_t effect, std::optional<platform::PointI> origin, Clock& clock,
                   EffectFactory make);

// Whether an effect is playing now.
bool effect_playing();

}  // namespace tw::win
