// The effect window: a transparent, click-through, topmost layered window
// over one monitor in which a screen effect plays frame by frame, paced to
// about 60 frames a second and never longer than 15 seconds. Runs on the
// thread that calls it (the "fx" thread), which owns the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "fx/effect/effect.h"
#include "platform/types/types.h"

namespace tw::win {

inline constexpr std::string_view kEffectWindowClass = "TracewhirlFx";
inline constexpr std::string_view kEffectWindowError = "Failed to create the effect window";
inline constexpr std::string_view kUnknownEffectError = "Unknown effect";

// Makes the effect object; fx::make_effect outside tests.
using EffectFactory = std::function<std::unique_ptr<fx::Effect>(
    std::string_view name, std::int32_t width, std::int32_t height, float origin_x, float origin_y,
    std::optional<std::vector<std::uint32_t>> capture)>;

// Plays effect number `effect` on the monitor of `origin` (the cursor when
// none) until it asks for no more frames or 15 seconds have passed; frames
// are timed and paced on `clock`. The window and its surface are gone when
// it returns. Errors: kEffectWindowError (kNotFound without a monitor, kIo
// otherwise), kUnknownEffectError (kInvalidArgument), or the effect's own.
[[nodiscard]] Result<void> play_effect(std::uint8_t effect, std::optional<platform::PointI> origin,
                                       Clock& clock, const EffectFactory& make);

// The body of the "fx" thread: play_effect, and a failure logged with the
// effect's name.
void effect_thread_main(std::uint8_t effect, std::optional<platform::PointI> origin, Clock& clock,
                        const EffectFactory& make);

// The name of effect number `effect` for log lines (the number itself when
// it has no name).
std::string effect_log_name(std::uint8_t effect);

}  // namespace tw::win
