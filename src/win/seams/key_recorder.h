// The shortcut recorder the settings program drives through the engine, as
// the keyboard hook and the tray's recorder gate reach it; replaced by the
// labs runtime's recorder (src/labs) when it lands. Until then a recording
// only remembers that it runs and never filters a key.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/input_event.h"

namespace tw::win {

// The recorder's say over a key event, asked before the engine: its verdict
// (the engine does not see the event), or nothing when it does not record.
// No recorder: always nothing.
std::optional<engine::Verdict> hotkey_record_filter(std::uint32_t vk, bool down, bool extended);

// Starts (true) or stops (false) a recording; logs the start.
void start_hotkey_recording(bool on);
// Ends a recording at once (its owner has gone).
void stop_recording();
// The recording's current result for the settings program: nothing, 0.
std::int64_t hotkey_recording_result();
// Whether a recording runs.
bool hotkey_recording_running();

}  // namespace tw::win
