// The colour text of the trail and label settings ("#RRGGBB", "RRGGBBAA", …)
// and its fallbacks. Parsing never fails: a bad text gives a fixed colour.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw::overlay {

// Straight (not premultiplied) colour bytes.
struct Color {
  std::uint8_t alpha = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// Skips every leading "#", then reads the rest as hexadecimal (one leading "+"
// allowed). Six characters are RRGGBB (opaque), eight RRGGBBAA. A rest that is
// not hexadecimal counts as the number 0x30; any other length gives black at
// alpha 0x30.
[[nodiscard]] Color parse_color(std::string_view text);

}  // namespace tw::overlay
