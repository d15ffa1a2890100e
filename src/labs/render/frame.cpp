/*
 * Builds the parts of a window's frame: text items, colours read from text, and pixels converted
 * from bytes. Input out of range is dropped, saturated or turned into 0 instead of reported, so
 * callers get no error to handle.
 */
#include "labs/render/frame.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/base/text/utf8.h"

namespace tw::labs {

namespace {

// Casting a double outside the integer's range is undefined behaviour, so the limits are tested
// first. In range it truncates towards zero: -2.7 gives -2.
std::int32_t saturate_i32(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (v <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

bool is_one_character(std::string_view text) {
  // True when the first decoded character takes up all the bytes, so a single arrow of three bytes
  // counts as one.
  return !text.empty() && text::decode_utf8(text, 0).length == text.size();
}

}  // namespace

void push_text(SceneFrame& frame, std::string_view text, double x, double y, double size,
               std::uint32_t colour, std::uint8_t alpha) {
  // A NaN size is as unreadable as a tiny one.
  if (!(size >= 4.5) && !(is_one_character(text) && size >= 3.3)) return;
  frame.texts.push_back({.text = std::string(text),
                         .x = saturate_i32(x),
                         .y = saturate_i32(y),
                         .size = saturate_i32(std::round(size)),
                         .colour = colour,
                         .alpha = alpha});
}

std::uint32_t parse_hex_colour(std::string_view text) {
  const std::size_t hashes = text.find_first_not_of('#');
  // Text made only of "#" has no other character to find and is emptied, which gives 0 below.
  text.remove_prefix(hashes == std::string_view::npos ? text.size() : hashes);
  if (text.starts_with('+')) text.remove_prefix(1);
  // Eight hexadecimal digits are at most 32 bits, so the value cannot overflow.
  if (text.empty() || text.size() > 8) return 0;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Parsing must reach the end: "0x12" stops at the "x" and gives 0, while "##+16C9FF" gives
  // 0x16C9FF.
  if (ec != std::errc{} || end != text.data() + text.size()) return 0;
  return value;
}

void to_window_pixels(SceneFrame& frame, std::span<const std::uint8_t> rgba, std::uint32_t rows) {
  assert(rgba.size() % 4 == 0 && "pixel bytes come in fours");
  const std::size_t wanted = static_cast<std::size_t>(std::min(rows, frame.height)) * frame.width;
  // The smallest of three limits keeps both buffers in bounds. A frame 10 wide and 4 high, given
  // rows = 5 and 100 bytes, wants 40 pixels but gets 25.
  const std::size_t count = std::min({wanted, rgba.size() / 4, frame.pixels.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    frame.pixels[i] = raster::pack_bgra(p[2], p[1], p[0], p[3]);
  }
}

}  // namespace tw::labs
