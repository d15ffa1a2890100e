// Premultiplied 32-bit pixels as the layered windows and icons take them:
// bytes blue, green, red, alpha (alpha in the top byte of the little-endian
// value). Packing, channel access and "over" composition; no surfaces.
#pragma once

#include <cstdint>

namespace tw::raster {

using Pixel = std::uint32_t;

[[nodiscard]] constexpr Pixel pack_bgra(std::uint8_t b, std::uint8_t g, std::uint8_t r,
                                        std::uint8_t a) {
  return Pixel{b} | (Pixel{g} << 8) | (Pixel{r} << 16) | (Pixel{a} << 24);
}

constexpr std::uint8_t blue_of(Pixel p) {
  return static_cast<std::uint8_t>(p);
}
constexpr std::uint8_t green_of(Pixel p) {
  return static_cast<std::uint8_t>(p >> 8);
}
constexpr std::uint8_t red_of(Pixel p) {
  return static_cast<std::uint8_t>(p >> 16);
}
constexpr std::uint8_t alpha_of(Pixel p) {
  return static_cast<std::uint8_t>(p >> 24);
}

// Premultiplied `src` over `dst`: per channel src + dst × (255 − src alpha) / 255,
// the division truncating and the sum limited to 255.
[[nodiscard]] Pixel over(Pixel src, Pixel dst);

}  // namespace tw::raster
