// The volume actions: the default output device's level, the level or mute
// of one application's audio sessions, and the default recording device's
// level or mute, each shown as a notice. The application and microphone
// actions take the audio lock, so that no two run their Core Audio calls at
// the same time; the output level takes none. Action worker threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "core/gesture/target/target_window.h"

namespace tw::win {

enum class VolumeMode : std::uint8_t { kStep = 0, kSet = 1, kToggleMute = 2 };

// The percentage a step or set gives: set takes `amount` read unsigned,
// capped at 100; step adds the signed `amount` to `level` in whole percent
// (halves away from zero), within 0–100.
std::int32_t next_volume_percent(float level, VolumeMode mode, std::int8_t amount);

// The text an application's sessions are matched with: the last component of
// a name or path, lower-cased with the full Unicode rules.
std::string app_match(std::string_view name_or_path);

// Sets the default output device to min(percent, 100) %; no notice.
[[nodiscard]] Result<void> set_system_volume(std::uint8_t percent);
// The application named `name` (a file name or path, .exe included), else
// the target's program.
[[nodiscard]] Result<void> adjust_app_volume(const std::optional<std::string>& name,
                                             VolumeMode mode, std::int8_t amount,
                                             const std::optional<TargetWindow>& target);
[[nodiscard]] Result<void> adjust_mic_volume(VolumeMode mode, std::int8_t amount);

}  // namespace tw::win
