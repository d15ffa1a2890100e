// What the effect tests share: a canvas that owns its pixels, the
// premultiplied rule, a frame digest, and whether anything is lit.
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

inline bool any_lit(std::span<const std::uint32_t> pixels) {
  return std::ranges::any_of(pixels, [](std::uint32_t px) { return px != 0; });
}

}  // namespace tw::fx
