// The key-sequence text syntax: parses "^c", "+(ec)", "{ENTER 3}", "{SLEEP 250}"
// and the like into the steps a key-sequence player sends. Sending them is the
// player's job, not this file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/config/config/mouse_button.h"

namespace tw::keyseq {

enum class Modifier : std::uint8_t { kCtrl = 0, kAlt = 1, kShift = 2, kWin = 3 };

// Key targets of a chord: a keyboard key, a mouse button or a wheel turn.
struct VirtualKey {
  std::uint16_t code = 0;  // Windows virtual-key code
  friend bool operator==(const VirtualKey&, const VirtualKey&) = default;
};
enum class WheelAxis : std::uint8_t { kVertical = 5, kHorizontal = 6 };
struct Wheel {
  WheelAxis axis = WheelAxis::kVertical;
  std::int32_t amount = 0;  // wheel delta units, signed
  friend bool operator==(const Wheel&, const Wheel&) = default;
};
using KeyTarget = std::variant<VirtualKey, config::MouseButton, Wheel>;

// One key (with modifiers in collection order, duplicates kept) pressed `repeat` times.
struct Chord {
  std::vector<Modifier> modifiers;
  KeyTarget target;
  std::uint32_t repeat = 1;  // at least 1
  friend bool operator==(const Chord&, const Chord&) = default;
};
struct Sleep {
  std::uint32_t ms = 0;
  friend bool operator==(const Sleep&, const Sleep&) = default;
};
// UTF-8 text typed as written; only the literal-text option makes these.
struct Text {
  std::string text;
  friend bool operator==(const Text&, const Text&) = default;
};
using KeyStep = std::variant<Chord, Sleep, Text>;
using KeySequence = std::vector<KeyStep>;

// Why a text does not parse: `pos` counts Unicode scalar values from 0, `key`
// is the translation key of the message ("keyseq.error.*"), `params` its
// placeholder values (at most one pair here).
struct KeySeqError {
  std::size_t pos = 0;
  std::string key;
  std::vector<std::pair<std::string, std::string>> params;
  friend bool operator==(const KeySeqError&, const KeySeqError&) = default;
};

// Translation keys of the parse errors.
inline constexpr std::string_view kMissingParen = "keyseq.error.missing_paren";
inline constexpr std::string_view kMissingBrace = "keyseq.error.missing_brace";
inline constexpr std::string_view kBadArg = "keyseq.error.bad_arg";  // {arg}
inline constexpr std::string_view kSleepNeedsMs = "keyseq.error.sleep_needs_ms";
inline constexpr std::string_view kWheelNeedsArg = "keyseq.error.wheel_needs_arg";  // {name}
inline constexpr std::string_view kUnknownKey = "keyseq.error.unknown_key";         // {name}
inline constexpr std::string_view kBadChar = "keyseq.error.bad_char";               // {char}
inline constexpr std::string_view kTooManySteps = "keyseq.error.too_many_steps";

// Parses a whole key-sequence text (UTF-8). With `literal`, characters outside
// braces and modifiers become text steps instead of keys. Fails with the
// first error found; no partial steps survive. A text giving more than 65,536
// steps is refused, each modifier a chord holds counted as a step. Trailing modifiers are
// ignored, and a `)` outside any group ends the sequence.
[[nodiscard]] std::expected<KeySequence, KeySeqError> parse_key_sequence(std::string_view text,
                                                                         bool literal);

// The US-layout key that types `c`, as a chord with `modifiers` (Shift added
// where the character needs it) and `repeat`; none when no key types it.
std::optional<Chord> char_to_key_step(char32_t c, std::vector<Modifier> modifiers,
                                      std::uint32_t repeat);

// A hotkey: the first keyboard-key chord of a parsed text.
struct Hotkey {
  std::vector<Modifier> modifiers;
  std::uint16_t vk = 0;
  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

// Parses `text` without the literal option and returns its first chord on a
// keyboard key; none when the text fails to parse or holds no such chord.
std::optional<Hotkey> parse_hotkey(std::string_view text);

}  // namespace tw::keyseq
