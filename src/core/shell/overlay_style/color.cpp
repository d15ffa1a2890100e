/*
 * Chooses the layout by the length left after the "#" signs, reads that rest as one number and
 * cuts it into channels by shifting.
 */
#include "core/shell/overlay_style/color.h"

#include "core/base/text/ascii.h"

namespace tw::overlay {
namespace {

constexpr std::uint32_t kInvalidNumber = 0x30;
constexpr Color kOtherLength{0x30, 0, 0, 0};

// Only called for rests of 6 or 8 characters, so the value fits 32 bits.
std::uint32_t read_hex(std::string_view rest) {
  // The "+" is part of the length already checked: "+12345" has six characters and reads as
  // 0x012345.
  if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty()) return kInvalidNumber;
  std::uint32_t n = 0;
  for (const char c : rest) {
    const int d = text::hex_digit_value(c);
    if (d < 0) return kInvalidNumber;
    n = n << 4 | static_cast<std::uint32_t>(d);
  }
  return n;
}

std::uint8_t byte_at(std::uint32_t n, int shift) {
  return static_cast<std::uint8_t>(n >> shift);
}

}  // namespace

Color parse_color(std::string_view text) {
  const std::size_t start = text.find_first_not_of('#');
  const std::string_view rest = start == std::string_view::npos ? "" : text.substr(start);
  if (rest.size() == 6) {
    const std::uint32_t n = read_hex(rest);
    return {255, byte_at(n, 16), byte_at(n, 8), byte_at(n, 0)};
  }
  if (rest.size() == 8) {
    const std::uint32_t n = read_hex(rest);
    // Alpha is the last pair: "11223380" has alpha 0x80 and red 0x11. The number for a bad text,
    // 0x30, therefore becomes the alpha here but the blue of an opaque colour with six characters.
    return {byte_at(n, 0), byte_at(n, 24), byte_at(n, 16), byte_at(n, 8)};
  }
  return kOtherLength;
}

}  // namespace tw::overlay
