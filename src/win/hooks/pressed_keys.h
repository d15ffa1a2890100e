// The keys the labs feed has seen held, so a press of a held key reads as a
// repeat. One bit per scan code, extended codes in the upper half.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tw::win {

class PressedKeys {
 public:
  static constexpr std::size_t kBits = 512;

  // extended × 256 + the low 8 bits of the scan code; none past the set.
  [[nodiscard]] static std::optional<std::size_t> key_bit(std::uint32_t scan, bool extended);

  // Records a press or release; the repeat flag of the event (true only for
  // a press of a key already held), none when the key has no bit.
  [[nodiscard]] std::optional<bool> note(std::uint32_t scan, bool extended, bool down);

  void clear() { held_.reset(); }

 private:
  std::bitset<kBits> held_;
};

}  // namespace tw::win
