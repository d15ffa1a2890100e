// Input this program sends: marked records, the release of held keys, text
// typed as Unicode keystrokes, shortcut chords, and the playback of parsed
// key sequences. Any thread; playback sleeps on the clock it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "core/config/config/mouse_button.h"
#include "core/gesture/keyseq/key_sequence.h"
#include "platform/types/types.h"

namespace tw::win {

// A marked keyboard record with the scan code and extended flag of `vk`.
platform::KeyInput key_input(std::uint16_t vk, bool down);
// A marked mouse record for a button's down or up.
platform::MouseInput button_input(config::MouseButton button, bool down);
// A marked mouse record for one wheel turn of `wheel.amount`.
platform::MouseInput wheel_input(const keyseq::Wheel& wheel);

// Sends one record; the caller's error when the system refuses it.
[[nodiscard]] Result<void> send_marked_input(const platform::KeyInput& record);
[[nodiscard]] Result<void> send_marked_input(const platform::MouseInput& record);

// Types `text` (UTF-8; invalid bytes as U+FFFD) as Unicode keystrokes: a
// press and a release per UTF-16 unit (a pair's high unit first), all in one
// send_input call; nothing is sent for an empty text. Fails when the system
// inserts fewer records than were sent; nothing is retried or released.
[[nodiscard]] Result<void> type_text(std::string_view text);

// Presses `modifier` and `key` and lets them go: four records in one call.
// When the system inserts fewer, sends the key's and then the modifier's
// release alone (their results ignored) and fails.
[[nodiscard]] Result<void> send_shortcut(std::uint16_t key, keyseq::Modifier modifier);

// Releases `keys` in order, after one tap of the unassigned key 0xE8 per Alt
// or Win key among them (so the release opens no menu).
void release_keys(std::span<const std::uint16_t> keys);

enum class PlayMode : std::uint8_t { kTap, kPressOnly, kReleaseOnly };
// Plays a parsed key sequence; delays sleep on `clock` in every mode, text
// steps are typed with type_text (its failure ignored) except when
// releasing.
void play_key_sequence(const keyseq::KeySequence& steps, PlayMode mode, Clock& clock);

// Plays Ctrl+C and waits up to about 500 ms, in 20 ms sleeps on `clock`, for
// the clipboard to change to text that is not blank. Not on the engine
// thread: its hooks would stall.
std::optional<std::string> copy_selection_by_keys(Clock& clock);
// The selection of the focused control: copied by the control when it
// takes the request, else by keys. Same wait and thread rule.
std::optional<std::string> read_selected_text(Clock& clock);

}  // namespace tw::win
