// Per-pixel helpers of the canvas primitives: the clipped box around a
// shape and the blend of one weighted colour into one pixel.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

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

// `w` in [0, 1]; `c` already limited to [0, 255]. The four channels go
// through the same float operations as one at a time would (B, G, R, A in
// the lanes), so the bytes are those of the formula; the inputs are finite,
// so limiting by min and max matches to_byte.
inline void blend_pixel(std::uint32_t& px, float w, Rgb c, Blend blend) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(px));
  const __m128 old = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
  const __m128 colour = _mm_setr_ps(c.b, c.g, c.r, 255.0f);
  const __m128 weight = _mm_set1_ps(w);
  __m128 out;
  if (blend == Blend::kOver) {
    out = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(1.0f - w), old), _mm_mul_ps(weight, colour));
  } else {
    out = _mm_add_ps(old, _mm_mul_ps(weight, colour));
  }
  out = _mm_min_ps(_mm_max_ps(out, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i ints = _mm_cvttps_epi32(out);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(ints, zero), zero);
  px = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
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
