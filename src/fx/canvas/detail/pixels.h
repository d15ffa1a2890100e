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
#include "fx/canvas/draw.h"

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

// The band rows of a whole canvas: all of them.
inline Band whole(Canvas canvas) {
  return {0, canvas.height, 0};
}

// The canvas rows [lo, hi) a drawing into `band` may touch: those `rows`
// asks for that the band holds.
struct RowRange {
  std::int32_t lo;
  std::int32_t hi;
};
inline RowRange drawn_rows(Canvas band, Band rows) {
  return {std::max(rows.first_row, rows.band_start),
          static_cast<std::int32_t>(
              std::min<std::int64_t>(rows.end_row, std::int64_t{rows.band_start} + band.height))};
}

// The pixels within `reach` of (cx, cy) on the band's drawn rows, in canvas
// rows.
inline Box reach_box(Canvas band, float cx, float cy, float reach, Band rows) {
  const RowRange drawn = drawn_rows(band, rows);
  return {.x0 = std::max(0, saturating_int(std::floor(cx - reach))),
          .x1 = std::min(band.width - 1, saturating_int(std::ceil(cx + reach))),
          .y0 = std::max(drawn.lo, saturating_int(std::floor(cy - reach))),
          .y1 = std::min(drawn.hi - 1, saturating_int(std::ceil(cy + reach)))};
}

inline Box reach_box(Canvas canvas, float cx, float cy, float reach) {
  return reach_box(canvas, cx, cy, reach, whole(canvas));
}

inline float channel_clamp(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 255.0f ? v : 255.0f;
}

inline Rgb clamp_colour(Rgb c) {
  return {channel_clamp(c.r), channel_clamp(c.g), channel_clamp(c.b)};
}

inline std::uint32_t pack(float b, float g, float r, float a) {
  return pixel_word(b, g, r, a);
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

// Four pixels of a row at once, lane k for pixel x + k. Lane arithmetic is
// IEEE single precision as the scalar formula's (no fused operations in
// this module), so a weight is the same float whichever way it was made.
using Lanes = __m128;

inline Lanes unit_clamp(Lanes v) {
  return _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
}

inline Lanes lane_sqrt(Lanes v) {
  return _mm_sqrt_ps(v);
}

inline Lanes lane_abs(Lanes v) {
  return _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
}

// As std::min(v, top): (top < v) ? top : v.
inline Lanes lane_min(Lanes v, float top) {
  const Lanes t = _mm_set1_ps(top);
  return t < v ? t : v;
}

// As std::max(floor, v): (floor < v) ? v : floor.
inline Lanes lane_max(float floor, Lanes v) {
  const Lanes f = _mm_set1_ps(floor);
  return f < v ? v : f;
}

inline Lanes channel_clamp(Lanes v) {
  return _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
}

// As std::max(v, floor), NaN kept.
inline Lanes lane_max(Lanes v, float floor) {
  const Lanes f = _mm_set1_ps(floor);
  return v < f ? f : v;
}

// A colour per lane, each channel limited to [0, 255].
struct LaneColours {
  Lanes r;
  Lanes g;
  Lanes b;
};

// Four pixels' colours as B, G, R, 255.
struct PixelColours {
  __m128 pixel[4];
};

// Four adjacent pixels blended by four weights in [0, 1], pixel k towards
// colour k (B, G, R, 255). A weight of 0 leaves its pixel as it was, so
// lanes not drawn need no mask.
inline void blend_pixels(std::uint32_t* px, Lanes w, const PixelColours& colour, Blend blend) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  const __m128 old[4] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(low, zero)),
                         _mm_cvtepi32_ps(_mm_unpackhi_epi16(low, zero)),
                         _mm_cvtepi32_ps(_mm_unpacklo_epi16(high, zero)),
                         _mm_cvtepi32_ps(_mm_unpackhi_epi16(high, zero))};
  const Lanes keep = 1.0f - w;
  __m128i ints[4];
  for (int k = 0; k < 4; ++k) {
    const __m128 weight = _mm_set1_ps(w[k]);
    __m128 out = blend == Blend::kOver ? _mm_set1_ps(keep[k]) * old[k] + weight * colour.pixel[k]
                                       : old[k] + weight * colour.pixel[k];
    out = _mm_min_ps(_mm_max_ps(out, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    ints[k] = _mm_cvttps_epi32(out);
  }
  const __m128i packed =
      _mm_packus_epi16(_mm_packs_epi32(ints[0], ints[1]), _mm_packs_epi32(ints[2], ints[3]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(px), packed);
}

inline PixelColours pixel_colours(Rgb c) {
  const __m128 one = _mm_setr_ps(c.b, c.g, c.r, 255.0f);
  return {{one, one, one, one}};
}

inline PixelColours pixel_colours(const LaneColours& c) {
  PixelColours out;
  for (int k = 0; k < 4; ++k) out.pixel[k] = _mm_setr_ps(c.b[k], c.g[k], c.r[k], 255.0f);
  return out;
}

inline Rgb lane_colour(Rgb c, int) {
  return c;
}

inline Rgb lane_colour(const LaneColours& c, int k) {
  return {c.r[k], c.g[k], c.b[k]};
}

// Blends into every pixel of `box` the colour `shade(dx, dy)` gives it (one
// Rgb, or LaneColours) by the weight `weigh(dx, dy)` gives it, four pixels
// at a time (dx, dy: offsets of the pixel centres from (cx, cy)). The box is
// in canvas rows; `canvas` holds them from row `band_start` on.
template <typename Weigh, typename Shade>
void shade_box(Canvas canvas, Box box, float cx, float cy, Blend blend, Weigh weigh, Shade shade,
               std::int32_t band_start = 0) {
  // An empty box may lie anywhere in the int range; a drawn one is on the canvas.
  if (box.x0 > box.x1) return;
  const Lanes ramp = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  // Adding under 0.99 to a whole byte leaves it as it is (truncation), so
  // four such weights change nothing and are not blended.
  const Lanes changes_above = _mm_set1_ps(blend == Blend::kAdd ? 0.99f / 255.0f : 0.0f);
  for (std::int32_t y = box.y0; y <= box.y1; ++y) {
    const Lanes dy = _mm_set1_ps(static_cast<float>(y) + 0.5f - cy);
    std::int32_t x = box.x0;
    for (; x <= box.x1 - 3; x += 4) {
      const Lanes dx = _mm_set1_ps(static_cast<float>(x)) + ramp + 0.5f - cx;
      const Lanes w = weigh(dx, dy);
      if (_mm_movemask_ps(_mm_cmpgt_ps(w, changes_above)) == 0) continue;
      blend_pixels(&pixel_at(canvas, x, y - band_start), unit_clamp(w),
                   pixel_colours(shade(dx, dy)), blend);
    }
    if (x > box.x1) continue;
    // The last pixels of the row one by one: four would reach past it.
    const Lanes dx = _mm_set1_ps(static_cast<float>(x)) + ramp + 0.5f - cx;
    const Lanes w = weigh(dx, dy);
    const auto colours = shade(dx, dy);
    for (std::int32_t k = 0; x + k <= box.x1; ++k) {
      if (!(w[k] > 0.0f)) continue;
      blend_pixel(pixel_at(canvas, x + k, y - band_start), fx::unit_clamp(w[k]),
                  lane_colour(colours, k), blend);
    }
  }
}

template <typename Weigh>
void paint_box(Canvas canvas, Box box, float cx, float cy, Rgb colour, Blend blend, Weigh weigh,
               std::int32_t band_start = 0) {
  shade_box(
      canvas, box, cx, cy, blend, weigh, [&](Lanes, Lanes) { return colour; }, band_start);
}

// paint_box over the pixels within `reach` of (cx, cy), row by row, with a
// pixel more for rounding: for round shapes that weigh nothing farther out.
// Pixels nearer than `hole` less a pixel are passed by: for rings, whose
// weight there is 0 (a weight of 0 changes no pixel, so the rows' other
// pixels come out as if drawn in one piece).
// `canvas` may be a band, drawn on the rows `rows` gives.
template <typename Weigh>
void paint_round(Canvas canvas, Band rows, float cx, float cy, float reach, Rgb colour, Blend blend,
                 Weigh weigh, float hole = 0.0f) {
  const Box box = reach_box(canvas, cx, cy, reach, rows);
  const std::int32_t at = rows.band_start;
  const double r = reach;
  const double inner = static_cast<double>(hole) - 1.0;
  for (std::int32_t y = box.y0; y <= box.y1; ++y) {
    const double dy = static_cast<double>(y) + 0.5 - cy;
    const double half = std::sqrt(std::max(r * r - dy * dy, 0.0)) + 1.0;
    const Box row{.x0 = std::max(box.x0, saturating_int(static_cast<float>(std::floor(cx - half)))),
                  .x1 = std::min(box.x1, saturating_int(static_cast<float>(std::ceil(cx + half)))),
                  .y0 = y,
                  .y1 = y};
    if (!(inner > 0.0) || inner * inner <= dy * dy) {
      paint_box(canvas, row, cx, cy, colour, blend, weigh, at);
      continue;
    }
    // Pixel centres strictly within `inside` across of cx are in the hole;
    // limited to the row before becoming ints (a huge hole fits no int).
    const double inside = std::sqrt(inner * inner - dy * dy);
    const double from = std::floor(cx - inside - 0.5) + 1.0;
    const double to = std::ceil(cx + inside - 0.5) - 1.0;
    if (!(from <= to) || row.x0 > row.x1) {
      paint_box(canvas, row, cx, cy, colour, blend, weigh, at);
      continue;
    }
    const std::int32_t first = from <= row.x0  ? row.x0
                               : from > row.x1 ? row.x1 + 1
                                               : static_cast<std::int32_t>(from);
    const std::int32_t last = to >= row.x1  ? row.x1
                              : to < row.x0 ? row.x0 - 1
                                            : static_cast<std::int32_t>(to);
    if (first > last) {
      paint_box(canvas, row, cx, cy, colour, blend, weigh, at);
      continue;
    }
    paint_box(canvas, {.x0 = row.x0, .x1 = first - 1, .y0 = y, .y1 = y}, cx, cy, colour, blend,
              weigh, at);
    paint_box(canvas, {.x0 = last + 1, .x1 = row.x1, .y0 = y, .y1 = y}, cx, cy, colour, blend,
              weigh, at);
  }
}

}  // namespace tw::fx::detail
