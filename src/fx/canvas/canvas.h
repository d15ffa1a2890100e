// The frame buffer every screen effect draws into, the colour and blending
// arguments of the drawing primitives, and the number conversions they share.
#pragma once

#include <cstdint>
#include <numbers>
#include <span>

namespace tw::fx {

// The effects' angles, in single precision as their maths is.
inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2 * kPi;

// A view of width × height pixels, row by row from the top, each 0xAARRGGBB
// (B, G, R, A bytes in memory) with colour premultiplied by alpha. Its span
// holds exactly width × height words; anything else is a programming error.
struct Canvas {
  std::span<std::uint32_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A colour on a 0-255 scale per channel.
struct Rgb {
  float r = 0;
  float g = 0;
  float b = 0;
};

enum class Blend : std::uint8_t {
  kOver,  // source-over: the pixel moves towards the colour by the weight
  kAdd,   // the weighted colour is added
};

// `v` rounded toward zero and limited to the 32-bit range; NaN is 0.
inline std::int32_t saturating_int(float v) {
  // 2^31 is exact in float; every float below it truncates into range.
  constexpr float kTop = 2147483648.0f;
  if (!(v == v)) return 0;
  if (v >= kTop) return 2147483647;
  if (v <= -kTop) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

// `v` limited to [0, 255] (NaN is 0) and truncated.
inline std::uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<std::uint8_t>(v);
}

// The pixel word of four channel values, each limited to [0, 255] and
// truncated.
inline std::uint32_t pixel_word(float b, float g, float r, float a) {
  return std::uint32_t{to_byte(b)} | std::uint32_t{to_byte(g)} << 8 |
         std::uint32_t{to_byte(r)} << 16 | std::uint32_t{to_byte(a)} << 24;
}

// `v` limited to [0, 1]; NaN is 0.
inline float unit_clamp(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 1.0f ? v : 1.0f;
}

// Sets every pixel to 0 (fully transparent).
void clear(Canvas canvas);

// The largest distance from (x, y) to the corners (0, 0), (width, 0),
// (0, height) and (width, height); NaN for a NaN point.
float farthest_corner(std::int32_t width, std::int32_t height, float x, float y);

// ⌊256 × clamp(1 − (t − start) / (end − start), 0, 1)⌋: the factor of a fade
// from full at `start` to nothing at `end`, for scale_channels.
std::uint32_t fade_factor(float t, float start, float end);
// Every channel of every pixel, alpha included, becomes (channel × m) >> 8;
// m at most 256.
void scale_channels(Canvas canvas, std::uint32_t m);
// Adds the four amounts to every pixel's channels, each saturating at 255.
struct ChannelAdd {
  std::uint8_t b = 0;
  std::uint8_t g = 0;
  std::uint8_t r = 0;
  std::uint8_t a = 0;
};
void add_to_channels(Canvas canvas, ChannelAdd add);

}  // namespace tw::fx
