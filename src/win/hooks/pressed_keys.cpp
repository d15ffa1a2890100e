/*
 * Maps a scan code and its extended flag to one bit and reads that bit before setting it, which is
 * how a repeat is told from a first press.
 */
#include "win/hooks/pressed_keys.h"

namespace tw::win {

std::optional<std::size_t> PressedKeys::key_bit(std::uint32_t scan, bool extended) {
  // Scan 0x1D gives bit 29, or 285 when extended.
  const std::size_t bit = (extended ? 256u : 0u) + (scan & 0xFFu);
  if (bit >= kBits) return std::nullopt;
  return bit;
}

std::optional<bool> PressedKeys::note(std::uint32_t scan, bool extended, bool down) {
  const auto bit = key_bit(scan, extended);
  if (!bit) return std::nullopt;
  if (!down) {
    held_.reset(*bit);
    return false;
  }
  const bool repeat = held_.test(*bit);
  held_.set(*bit);
  return repeat;
}

}  // namespace tw::win
