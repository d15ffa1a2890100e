// The key visualiser's labels: which presses make one, the modifier prefix,
// merging repeats into a count, the row limit and expiry, and the keys held
// now. Labs thread; times are milliseconds of the runtime's monotonic clock,
// every difference saturating (a time in the future is no time ago).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config/labs_settings.h"
#include "labs/keyviz/key_code.h"

namespace tw::labs {

struct KeyLabel {
  bool released = false;
  std::uint64_t released_at = 0;  // valid when released
  std::string text;               // modifier prefix included
  std::uint64_t updated_at = 0;   // renewed by every merged repeat
  std::uint32_t count = 1;
  bool from_wheel = false;

  friend bool operator==(const KeyLabel&, const KeyLabel&) = default;
};

struct KeyLabels {
  std::vector<KeyLabel> labels;  // oldest first, at most kMaxLabelRows
  std::string last_code;         // key whose press made the newest label; "" for mouse labels
  std::map<std::string, std::uint64_t, std::less<>> held_keys;  // code → press time

  void clear();
};

inline constexpr std::size_t kMaxLabelRows = 6;

struct ModifierFlags {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool win = false;
};

enum class PointerKind : std::uint8_t {
  kLeft,
  kRight,
  kMiddle,
  kX1,
  kX2,
  kWheelDown,  // toward the user: a step of +1
  kWheelUp,    // away from the user: a step of -1
};

// What a key shows given its legend: "Space", "Enter", "Esc", "Caps Lock",
// "Backspace", "Num Enter", "Num " + legend for the other number-pad keys,
// else the legend.
std::string label_text(std::string_view code, std::string_view legend);

ModifierFlags modifier_flags(const KeyLabels& labels);

// Whether a fresh key-down makes a label in `mode`: always in kAll; never
// for a key typed with AltGr (right Alt and Ctrl) unless it is a named key;
// with Ctrl, Alt or Win held, yes; else in kControls for named keys only.
bool should_show_key(const KeyLabels& labels, config::KeyvizMode mode, std::string_view code);

// "Ctrl+", "Alt+", "Shift+", "Win+" for the modifiers held, in that order,
// then `text`.
std::string compose_label(const KeyLabels& labels, std::string_view text);

// Merges into the newest label (a wheel label within 180 ms of its last
// touch; another, with collapse on, within 450 ms of its release) when the
// texts and the wheel flag agree; else appends, dropping the oldest past
// `rows` (0 counts as 1, above 6 as 6).
void push_label(KeyLabels& labels, bool collapse, std::uint8_t rows, std::uint64_t now,
                std::string_view code, std::string text, bool from_wheel);

// A mouse button-down or a wheel notch, when its setting (clicks, wheel) is on.
void pointer_label(KeyLabels& labels, const config::KeyvizSettings& settings, std::uint64_t now,
                   PointerKind kind);

// Updates the held keys for a key event; true for a fresh key-down of a key
// that is not a modifier.
bool track_key(KeyLabels& labels, std::uint64_t now, std::string_view code, KeyWord word);

// Forgets keys held for more than 7999 ms (their key-up was lost) and drops
// the labels past hold_ms (clamped to 200…10000) plus their 150 ms fade.
void expire_labels(KeyLabels& labels, const config::KeyvizSettings& settings, std::uint64_t now);

// The hold time in force, hold_ms clamped to 200…10000.
std::uint64_t label_hold_ms(const config::KeyvizSettings& settings);
inline constexpr std::uint64_t kLabelFadeMs = 150;

}  // namespace tw::labs
