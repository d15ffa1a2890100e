// What the effect tests share: a canvas that owns its pixels, the
// premultiplied rule, a frame digest, whether anything is lit, and a blocky
// picture to capture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fx/canvas/canvas.h"

namespace tw::fx {

struct Frame {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint32_t> pixels;
  Frame(std::int32_t w, std::int32_t h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
  Canvas canvas() { return {pixels, width, height}; }
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline bool premultiplied(std::span<const std::uint32_t> pixels) {
  for (std::uint32_t px : pixels) {
    const std::uint32_t a = px >> 24;
    if ((px & 0xFF) > a || ((px >> 8) & 0xFF) > a || ((px >> 16) & 0xFF) > a) return false;
  }
  return true;
}

// FNV-1a over a frame's words.
inline std::uint64_t digest(std::span<const std::uint32_t> pixels) {
  std::uint64_t h = 14695981039346656037u;
  for (std::uint32_t px : pixels) h = (h ^ px) * 1099511628211u;
  return h;
}

// Blocks of 16 × 16 pixels, each its own opaque colour: a picture whose
// every pixel tells where it came from, to a block.
inline std::vector<std::uint32_t> blocky(std::int32_t w, std::int32_t h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const auto bx = static_cast<std::uint32_t>(x / 16);
      const auto by = static_cast<std::uint32_t>(y / 16);
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          0xFF000000u | (bx * 37 % 256) << 16 | (by * 53 % 256) << 8 | ((bx + by) * 11 % 256);
    }
  }
  return px;
}

inline bool any_lit(std::span<const std::uint32_t> pixels) {
  return std::ranges::any_of(pixels, [](std::uint32_t px) { return px != 0; });
}

}  // namespace tw::fx
