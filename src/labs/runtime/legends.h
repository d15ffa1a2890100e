// The cap legends of the keyboard layout in use: for each printable key, the
// character its layout types without modifiers. The layout's translation is
// handed in (the platform's keyboard layouts on Windows, tables in tests).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tw::labs {

// One keyboard layout's key translation.
class KeyTranslation {
 public:
  virtual ~KeyTranslation() = default;
  // The virtual-key code of a scan code (left/right kept apart); 0 for none.
  virtual std::uint16_t scan_to_vk(std::uint16_t scan) const = 0;
  // The first UTF-16 unit the key types with no key held, for one character
  // or a dead key; none when it types nothing or more than one character.
  virtual std::optional<char16_t> first_unit(std::uint16_t vk, std::uint16_t scan) const = 0;
};

// Key code → legend ("" where the layout types nothing there).
using Legends = std::map<std::string, std::string, std::less<>>;

// The legends of the printable keys (scan codes 2-13, 16-27, 30-41, 43-53
// and 86): the first unit as text, upper-cased when it is ASCII.
Legends build_system_legends(const KeyTranslation& layout);

}  // namespace tw::labs
