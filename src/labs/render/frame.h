// What a labs window shows: premultiplied pixels plus text items that the
// window draws on top with the system font, and the helpers that fill them.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/raster/pixel.h"

namespace tw::labs {

// One text item, centred on (x, y) in output pixels.
struct SceneText {
  std::string text;  // UTF-8
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t size = 0;     // font size in output pixels
  std::uint32_t colour = 0;  // 0xRRGGBB
  std::uint8_t alpha = 255;  // 255 shown, 0 hidden

  friend bool operator==(const SceneText&, const SceneText&) = default;
};

struct SceneFrame {
  std::vector<raster::Pixel> pixels;  // width × height 0xAARRGGBB, premultiplied, top row first
  std::vector<SceneText> texts;
  std::uint32_t static_text_count = 0;  // how many leading texts are the scene's legends
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Appends a text item, x and y truncated and size rounded (NaN gives 0, values
// past the 32-bit range saturate). Too small to read is dropped: a size below
// 4.5, unless the text is one character and the size at least 3.3.
void push_text(SceneFrame& frame, std::string_view text, double x, double y, double size,
               std::uint32_t colour, std::uint8_t alpha);

// A colour written as hexadecimal digits: every leading "#" is skipped, then
// an optional "+" and 1-8 digits. Anything else gives 0.
[[nodiscard]] std::uint32_t parse_hex_colour(std::string_view text);

// Rewrites R, G, B, A byte quadruples (premultiplied, kept as they are) as
// 0xAARRGGBB words into the first min(rows, height) rows of the frame. The
// byte count must be a multiple of 4; rows the bytes do not cover are left.
void to_window_pixels(SceneFrame& frame, std::span<const std::uint8_t> rgba, std::uint32_t rows);

}  // namespace tw::labs
