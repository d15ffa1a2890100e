// Per-pixel helpers of the canvas primitives: the clipped box around a
// shape and the blend of one weighted colour into one pixel.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fx/canvas/canvas.h"

namespace tw::fx::detail {

inline void check_canvas(Canvas canvas) {
  assert(canvas.width >= 0 && canvas.height >= 0 &&
         canvas.pixels.size() ==
             static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height));
  (void)canvas;
}

// Inclusive pixel ranges; empty when x0 > x1 or y0 > y1.
struct Box {
  std::int32_t x0 = 0;
  std::int32_t x1 = -1;
  std::int32_t y0 = 0;
  std::int32_t y1 = -1;
};

inline Box reach_box(Canvas canvas, float cx, float cy, float reach) {
  return {.x0 = std::max(0, saturating_int(std::floor(cx - reach))),
          .x1 = std::min(canvas.width - 1, saturating_int(std::ceil(cx + reach))),
          .y0 = std::max(0, saturating_int(std::floor(cy - reach))),
          .y1 = std::min(canvas.height - 1, saturating_int(std::ceil(cy + reach)))};
}

inline float channel_clamp(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 255.0f ? v : 255.0f;
}

inline Rgb clamp_colour(Rgb c) {
  return {channel_clamp(c.r), channel_clamp(c.g), channel_clamp(c.b)};
}

inline std::uint32_t pack(float b, float g, float r, float a) {
  return std::uint32_t{to_byte(b)} | std::uint32_t{to_byte(g)} << 8 |
         std::uint32_t{to_byte(r)} << 16 | std::uint32_t{to_byte(a)} << 24;
}

// `w` in [0, 1]; `c` already limited to [0, 255].
inline void blend_pixel(std::uint32_t& px, float w, Rgb c, Blend blend) {
  const float b = static_cast<float>(px & 0xFF);
  const float g = static_cast<float>((px >> 8) & 0xFF);
  const float r = static_cast<float>((px >> 16) & 0xFF);
  const float a = static_cast<float>(px >> 24);
  if (blend == Blend::kOver) {
    const float k = 1.0f - w;
    px = pack(k * b + w * c.b, k * g + w * c.g, k * r + w * c.r, k * a + w * 255.0f);
  } else {
    px = pack(b + w * c.b, g + w * c.g, r + w * c.r, a + w * 255.0f);
  }
}

inline std::uint32_t& pixel_at(Canvas canvas, std::int32_t x, std::int32_t y) {
  return canvas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                       static_cast<std::size_t>(x)];
}

// Calls `weigh(dx, dy)` for every pixel of `box` (offsets of its centre from
// (cx, cy)) and blends the colour by the weight it returns.
template <typename Weigh>
void paint_box(Canvas canvas, Box box, float cx, float cy, Rgb colour, Blend blend, Weigh weigh) {
  for (std::int32_t y = box.y0; y <= box.y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    for (std::int32_t x = box.x0; x <= box.x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float w = weigh(dx, dy);
      if (w > 0.0f) blend_pixel(pixel_at(canvas, x, y), unit_clamp(w), colour, blend);
    }
  }
}

}  // namespace tw::fx::detail
