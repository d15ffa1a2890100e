// Physical key names (W3C KeyboardEvent code values such as "KeyA",
// "NumpadEnter", "IntlBackslash") from a keyboard event, and their classes.
// Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::labs {

// A keyboard event packed in one word: bits 0-15 the virtual-key code, 16-31
// the scan code, bit 32 the extended flag, bit 40 key-down, bit 48 repeat.
struct KeyWord {
  std::uint64_t bits = 0;

  static KeyWord make(std::uint16_t vk, std::uint16_t scan, bool extended, bool down, bool repeat);
  std::uint16_t vk() const { return static_cast<std::uint16_t>(bits); }
  std::uint16_t scan() const { return static_cast<std::uint16_t>(bits >> 16); }
  bool extended() const { return (bits >> 32) & 1; }
  bool down() const { return (bits >> 40) & 1; }
  bool repeat() const { return (bits >> 48) & 1; }
};

// The code of the key, or none (input-method and packet keys, unknown scan
// codes). The text is static.
std::optional<std::string_view> key_code(KeyWord word);

// Control, Alt, Shift and Meta keys of either side.
bool is_modifier_code(std::string_view code);
// Keys shown in mode "controls": Tab, Enter, Escape, the arrows, F1…F24 and
// the other editing and lock keys.
bool is_named_key(std::string_view code);

}  // namespace tw::labs
