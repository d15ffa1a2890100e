#include "fx/canvas/draw.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include <immintrin.h>

#include "fx/canvas/detail/pixels.h"
#include "fx/cpu/cpu.h"

namespace tw::fx {
namespace {

using detail::Box;
using detail::channel_clamp;
using detail::clamp_colour;
using detail::lane_abs;
using detail::lane_max;
using detail::lane_min;
using detail::lane_sqrt;
using detail::Lanes;
using detail::paint_box;
using detail::paint_round;
using detail::reach_box;
using detail::unit_clamp;

void glow(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha, Blend blend,
          Band rows) {
  detail::check_canvas(canvas);
  paint_round(canvas, rows, cx, cy, radius, clamp_colour(colour), blend, [&](Lanes dx, Lanes dy) {
    const Lanes k = lane_sqrt(dx * dx + dy * dy) / radius;
    return k < 1.0f ? (1.0f - k) * (1.0f - k) * alpha : Lanes{};
  });
}

// Offsets turned by minus the angle, so a positive angle turns the shape
// clockwise on screen.
struct Turn {
  float c;
  float s;
  Lanes u(Lanes dx, Lanes dy) const { return dx * c + dy * s; }
  Lanes v(Lanes dx, Lanes dy) const { return dy * c - dx * s; }
};

Turn turn(float angle) {
  return {std::cos(angle), std::sin(angle)};
}

// The step range [first, last] of a line's walk of n steps whose value
// start + i × rate (in float) can lie in [lo, hi]. The margin covers float
// rounding, so the steps kept are all those of the whole walk whose value
// lies there. A start that is not finite has no such step; a rate that is
// not finite keeps them all.
struct Steps {
  std::int64_t first;
  std::int64_t last;
};

Steps steps_within(float start, float rate, std::int32_t n, double lo, double hi) {
  const double s = start;
  const double r = rate;
  if (!std::isfinite(s)) return {0, -1};
  if (!std::isfinite(r)) return {0, n};
  const double margin =
      4.0 + (std::abs(s) + std::abs(r) * n + std::max(std::abs(lo), std::abs(hi))) * 0x1p-20;
  if (r == 0.0) {
    if (s >= lo - margin && s <= hi + margin) return {0, n};
    return {0, -1};
  }
  double first = (lo - s - margin) / r;
  double last = (hi - s + margin) / r;
  if (r < 0.0) std::swap(first, last);
  first = std::max(first, 0.0);
  last = std::min(last, static_cast<double>(n));
  if (!(first <= last)) return {0, -1};
  return {static_cast<std::int64_t>(std::floor(first)), static_cast<std::int64_t>(std::ceil(last))};
}

void disc(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha, Blend blend,
          Band rows) {
  detail::check_canvas(canvas);
  // Past radius + 0.5 the weight is 0; the margin keeps float rounding of
  // the square on the side of computing a pixel, so no drawn pixel is skipped.
  const float edge = radius + 0.5f;
  const float skip_beyond = edge * edge * 1.0001f + 0.001f;
  paint_round(canvas, rows, cx, cy, radius + 1.0f, clamp_colour(colour), blend,
              [&](Lanes dx, Lanes dy) {
                const Lanes d2 = dx * dx + dy * dy;
                const Lanes w = unit_clamp(radius - lane_sqrt(d2) + 0.5f) * alpha;
                return d2 <= skip_beyond && w > 0.003f ? w : Lanes{};
              });
}

// The pixels [first, last] of row `left`…`right` of a textured triangle
// that can pass its inside test (each barycentric weight, as the float
// formula computes it, at least −0.002): the exact weights' ranges widened
// by a bound on that formula's rounding, so no pixel it passes is left out.
// Corners x0, x1, x2 and their heights above the row's centre y0p, y1p, y2p
// are the floats the formula uses; `area` is its doubled signed area.
struct Run {
  std::int32_t first;
  std::int32_t last;
};

Run inside_run(float x0, float x1, float x2, float y0p, float y1p, float y2p, float area,
               std::int32_t left, std::int32_t right) {
  const Run all{left, right};
  const double pl = left + 0.5;
  const double pr = right + 0.5;
  // Each weight's numerator, (xj − px) yk − (xl − px) ym, is off by at most
  // 4u of the sum of its products' sizes (u = 2^-24), largest at an end of
  // the row; dividing adds u of the weight, within 1e-6 near the test's edge.
  const auto size_of = [&](double xj, double yk, double xl, double ym) {
    const auto at = [&](double px) {
      return std::abs(xj - px) * std::abs(yk) + std::abs(xl - px) * std::abs(ym);
    };
    return std::max(at(pl), at(pr));
  };
  const double a = area;
  const double u8 = 8.0 * 0x1p-24;
  const double e0 = size_of(x1, y2p, x2, y1p) * u8 / std::abs(a) + 1e-6;
  const double e1 = size_of(x2, y0p, x0, y2p) * u8 / std::abs(a) + 1e-6;
  // Weight i is s_i px + c_i exactly; the third is 1 − the others, whose
  // errors it carries, with its own rounding.
  const double s0 = (static_cast<double>(y1p) - y2p) / a;
  const double c0 = (static_cast<double>(x1) * y2p - static_cast<double>(y1p) * x2) / a;
  const double s1 = (static_cast<double>(y2p) - y0p) / a;
  const double c1 = (static_cast<double>(x2) * y0p - static_cast<double>(x0) * y2p) / a;
  const struct {
    double slope, constant, floor;
  } weights[3] = {{s0, c0, -0.002 - e0},
                  {s1, c1, -0.002 - e1},
                  {-(s0 + s1), 1.0 - c0 - c1, -0.002 - e0 - e1 - 2e-6}};
  double lo = pl;
  double hi = pr;
  for (const auto& w : weights) {
    if (!std::isfinite(w.slope) || !std::isfinite(w.constant) || !std::isfinite(w.floor)) {
      return all;
    }
    if (w.slope == 0.0) {
      if (w.constant < w.floor) return {left, left - 1};
      continue;
    }
    const double edge = (w.floor - w.constant) / w.slope;
    if (w.slope > 0.0) {
      lo = std::max(lo, edge);
    } else {
      hi = std::min(hi, edge);
    }
  }
  // A pixel more each side for the rounding of these sums in double.
  if (!(lo <= hi + 2.0)) return {left, left - 1};
  return {std::max(left, static_cast<std::int32_t>(std::max(std::floor(lo - 0.5) - 1.0, pl - 1.0))),
          std::min(right, static_cast<std::int32_t>(std::min(std::ceil(hi - 0.5) + 1.0, pr)))};
}

// What every row of one textured triangle shares.
struct TexturedRows {
  const std::array<PointF, 3>& corners;
  const std::array<PointF, 3>& uv;
  Texture texture;
  float area;
  float brightness;
  float lift;
  bool recolour;
  std::int32_t width;  // of the band's rows
};

// The corners' heights above a row's pixel centres.
struct RowHeights {
  float y0p;
  float y1p;
  float y2p;
};

// The lanes of `inside` whose pixels no nearer triangle drew; those left are
// then marked drawn by mark_drawn. Whole groups of `lanes` bytes are read and
// written at once where the row holds them.
template <int lanes>
int not_drawn(const std::uint8_t* mask, std::int32_t x, std::int32_t width, int inside) {
  if (x + lanes <= width) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, mask + x, lanes);
    const __m128i free =
        _mm_cmpeq_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)), _mm_setzero_si128());
    return inside & _mm_movemask_epi8(free);
  }
  for (int k = 0; k < lanes; ++k) {
    if ((inside >> k & 1) != 0 && mask[x + k] != 0) inside &= ~(1 << k);
  }
  return inside;
}

template <int lanes>
void mark_drawn(std::uint8_t* mask, std::int32_t x, std::int32_t width, int inside) {
  if (x + lanes <= width) {
    const __m128i bit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i set =
        _mm_cmpeq_epi8(_mm_and_si128(_mm_set1_epi8(static_cast<char>(inside)), bit), bit);
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, mask + x, lanes);
    bytes |= static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_and_si128(set, _mm_set1_epi8(1))));
    std::memcpy(mask + x, &bytes, lanes);
    return;
  }
  for (int k = 0; k < lanes; ++k) {
    if ((inside >> k & 1) != 0) mask[x + k] = 1;
  }
}

// One row of a textured triangle, four pixels at a time, each lane through
// the operations of the one-pixel formula (the same floats, so the same
// pixels pass the test and take the same texels and bytes).
void textured_row_sse2(const TexturedRows& t, RowHeights h, Run run, std::uint32_t* row,
                       std::uint8_t* mask) {
  const auto [x0, y0] = t.corners[0];
  const auto [x1, y1] = t.corners[1];
  const auto [x2, y2] = t.corners[2];
  const auto [y0p, y1p, y2p] = h;
  const float area = t.area;
  const auto& uv = t.uv;
  const Lanes ramp = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  const Lanes edge = _mm_set1_ps(-0.002f);
  // Texel coordinates truncated and limited to the texture (NaN to 0, as
  // saturating_int and the clamp give): limiting first in float is the same.
  const Lanes last_column = _mm_set1_ps(static_cast<float>(t.texture.width - 1));
  const Lanes last_row = _mm_set1_ps(static_cast<float>(t.texture.height - 1));
  const Lanes scale = _mm_set1_ps(t.brightness);
  const Lanes lifted = _mm_set1_ps(t.lift * 255.0f);
  const auto texel_index = [](Lanes v, Lanes limit) {
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), limit));
  };
  // One texel's B, G, R scaled and lifted, each limited to [0, 255] and
  // truncated as pixel_word does, alpha 255.
  const auto recoloured = [&](__m128i texel_bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 c = _mm_cvtepi32_ps(_mm_unpacklo_epi16(texel_bytes, zero)) * scale + lifted;
    const __m128i ints =
        _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(255.0f)));
    return _mm_or_si128(ints, _mm_setr_epi32(0, 0, 0, 255));
  };
  const auto width = static_cast<std::size_t>(t.texture.width);
  for (std::int32_t x = run.first; x <= run.last; x += 4) {
    const Lanes px = _mm_set1_ps(static_cast<float>(x)) + ramp + 0.5f;
    const Lanes b0 = ((x1 - px) * y2p - y1p * (x2 - px)) / area;
    const Lanes b1 = ((x2 - px) * y0p - (x0 - px) * y2p) / area;
    const Lanes b2 = 1.0f - b0 - b1;
    int inside = _mm_movemask_ps(_mm_and_ps(
        _mm_and_ps(_mm_cmpge_ps(b0, edge), _mm_cmpge_ps(b1, edge)), _mm_cmpge_ps(b2, edge)));
    if (run.last - x < 3) inside &= (1 << (run.last - x + 1)) - 1;
    if (mask != nullptr && inside != 0) inside = not_drawn<4>(mask, x, t.width, inside);
    if (inside == 0) continue;
    const Lanes s = b0 * uv[0].x + b1 * uv[1].x + b2 * uv[2].x;
    const Lanes r = b0 * uv[0].y + b1 * uv[1].y + b2 * uv[2].y;
    alignas(16) std::int32_t tx[4];
    alignas(16) std::int32_t ty[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(tx), texel_index(s, last_column));
    _mm_store_si128(reinterpret_cast<__m128i*>(ty), texel_index(r, last_row));
    // Only the texels drawn are read: each read may miss the cache.
    const auto texel = [&](int k) {
      if ((inside >> k & 1) == 0) return 0;
      return static_cast<int>(t.texture.pixels[static_cast<std::size_t>(ty[k]) * width +
                                               static_cast<std::size_t>(tx[k])]);
    };
    // Gathered into a register, not through memory: four narrow stores
    // read back as one wide load would stall.
    __m128i four = _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
    if (t.recolour) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i low = _mm_unpacklo_epi8(four, zero);
      const __m128i high = _mm_unpackhi_epi8(four, zero);
      four =
          _mm_packus_epi16(_mm_packs_epi32(recoloured(low), recoloured(_mm_srli_si128(low, 8))),
                           _mm_packs_epi32(recoloured(high), recoloured(_mm_srli_si128(high, 8))));
    }
    if (mask != nullptr) mark_drawn<4>(mask, x, t.width, inside);
    if (inside == 0xF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
      continue;
    }
    alignas(16) std::uint32_t texels[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(texels), four);
    for (int k = 0; k < 4; ++k) {
      if ((inside >> k & 1) != 0) row[x + k] = texels[k];
    }
  }
}

// Two texels' B, G, R, A (8 lanes) scaled and lifted as textured_row_sse2's
// recoloured does, alpha 255.
[[gnu::target("avx2")]] __m256i recoloured_avx2(__m128i two_texels, __m256 scale, __m256 lifted) {
  const __m256 c = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(two_texels)) * scale + lifted;
  const __m256i ints = _mm256_cvttps_epi32(
      _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(255.0f)));
  return _mm256_or_si256(ints, _mm256_setr_epi32(0, 0, 0, 255, 0, 0, 0, 255));
}

// textured_row_sse2 eight pixels at a time: the same operations in every
// lane, so the same bytes.
[[gnu::target("avx2")]] void textured_row_avx2(const TexturedRows& t, RowHeights h, Run run,
                                               std::uint32_t* row, std::uint8_t* mask) {
  const auto [x0, y0] = t.corners[0];
  const auto [x1, y1] = t.corners[1];
  const auto [x2, y2] = t.corners[2];
  const auto [y0p, y1p, y2p] = h;
  const float area = t.area;
  const auto& uv = t.uv;
  const __m256 ramp = _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);
  const __m256 edge = _mm256_set1_ps(-0.002f);
  const __m256 zero = _mm256_setzero_ps();
  const __m256 last_column = _mm256_set1_ps(static_cast<float>(t.texture.width - 1));
  const __m256 last_row = _mm256_set1_ps(static_cast<float>(t.texture.height - 1));
  const __m256i texture_width = _mm256_set1_epi32(t.texture.width);
  const __m256 scale = _mm256_set1_ps(t.brightness);
  const __m256 lifted = _mm256_set1_ps(t.lift * 255.0f);
  const __m256i lane_bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const auto* texels = reinterpret_cast<const int*>(t.texture.pixels.data());
  for (std::int32_t x = run.first; x <= run.last; x += 8) {
    const __m256 px = _mm256_set1_ps(static_cast<float>(x)) + ramp + 0.5f;
    const __m256 b0 = ((x1 - px) * y2p - y1p * (x2 - px)) / area;
    const __m256 b1 = ((x2 - px) * y0p - (x0 - px) * y2p) / area;
    const __m256 b2 = 1.0f - b0 - b1;
    int inside = _mm256_movemask_ps(_mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(b0, edge, _CMP_GE_OQ), _mm256_cmp_ps(b1, edge, _CMP_GE_OQ)),
        _mm256_cmp_ps(b2, edge, _CMP_GE_OQ)));
    if (run.last - x < 7) inside &= (1 << (run.last - x + 1)) - 1;
    if (mask != nullptr && inside != 0) inside = not_drawn<8>(mask, x, t.width, inside);
    if (inside == 0) continue;
    const __m256 s = b0 * uv[0].x + b1 * uv[1].x + b2 * uv[2].x;
    const __m256 r = b0 * uv[0].y + b1 * uv[1].y + b2 * uv[2].y;
    const __m256i tx = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(s, zero), last_column));
    const __m256i ty = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(r, zero), last_row));
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(ty, texture_width), tx);
    const __m256i lanes =
        _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(inside), lane_bit), lane_bit);
    // Only the texels drawn are read (the others are 0): each read may miss
    // the cache. Eight plain loads: AVX2's gather was slower where measured.
    std::int32_t index[8];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(index), at);
    const auto texel = [&](int k) { return (inside >> k & 1) == 0 ? 0 : texels[index[k]]; };
    __m256i eight = _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5),
                                      texel(6), texel(7));
    if (t.recolour) {
      const __m128i low = _mm256_castsi256_si128(eight);
      const __m128i high = _mm256_extracti128_si256(eight, 1);
      // In-lane packing leaves the texels in the order 0 2 4 6 1 3 5 7.
      const __m256i packed = _mm256_packus_epi16(
          _mm256_packs_epi32(recoloured_avx2(low, scale, lifted),
                             recoloured_avx2(_mm_srli_si128(low, 8), scale, lifted)),
          _mm256_packs_epi32(recoloured_avx2(high, scale, lifted),
                             recoloured_avx2(_mm_srli_si128(high, 8), scale, lifted)));
      eight = _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
    if (mask != nullptr) mark_drawn<8>(mask, x, t.width, inside);
    if (inside == 0xFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), eight);
    } else {
      _mm256_maskstore_epi32(reinterpret_cast<int*>(row + x), lanes, eight);
    }
  }
}

}  // namespace

void fill_disc(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha,
               Blend blend) {
  disc(canvas, cx, cy, radius, colour, alpha, blend, detail::whole(canvas));
}

void fill_disc(Canvas band, float cx, float cy, float radius, Rgb colour, float alpha, Blend blend,
               Band rows) {
  disc(band, cx, cy, radius, colour, alpha, blend, rows);
}

void add_glow(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha) {
  glow(canvas, cx, cy, radius, colour, alpha, Blend::kAdd, detail::whole(canvas));
}

void add_glow(Canvas band, float cx, float cy, float radius, Rgb colour, float alpha, Band rows) {
  glow(band, cx, cy, radius, colour, alpha, Blend::kAdd, rows);
}

void blend_glow(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha) {
  glow(canvas, cx, cy, radius, colour, alpha, Blend::kOver, detail::whole(canvas));
}

void add_ring(Canvas canvas, float cx, float cy, float radius, float ring_width, Rgb colour,
              float alpha) {
  add_ring(canvas, cx, cy, radius, ring_width, colour, alpha, detail::whole(canvas));
}

void add_ring(Canvas band, float cx, float cy, float radius, float ring_width, Rgb colour,
              float alpha, Band rows) {
  detail::check_canvas(band);
  // A width of 0 or less would turn the fall-off around and fill the box.
  if (!(ring_width > 0.0f)) return;
  paint_round(
      band, rows, cx, cy, radius + ring_width, clamp_colour(colour), Blend::kAdd,
      [&](Lanes dx, Lanes dy) {
        const Lanes k = 1.0f - lane_abs(lane_sqrt(dx * dx + dy * dy) - radius) / ring_width;
        return k > 0.0f ? k * k * alpha : Lanes{};
      },
      radius - ring_width);
}

void fill_rotated_rect(Canvas canvas, float cx, float cy, float half_width, float half_height,
                       float angle, Rgb colour, float alpha) {
  detail::check_canvas(canvas);
  const Turn t = turn(angle);
  const float reach = std::sqrt(half_width * half_width + half_height * half_height) + 1.0f;
  paint_box(canvas, reach_box(canvas, cx, cy, reach), cx, cy, clamp_colour(colour), Blend::kOver,
            [&](Lanes dx, Lanes dy) {
              const Lanes w = unit_clamp(half_width - lane_abs(t.u(dx, dy)) + 0.5f) *
                              unit_clamp(half_height - lane_abs(t.v(dx, dy)) + 0.5f) * alpha;
              return w > 0.003f ? w : Lanes{};
            });
}

void fill_ellipse(Canvas canvas, float cx, float cy, float radius_x, float radius_y, float angle,
                  Rgb colour, float alpha) {
  detail::check_canvas(canvas);
  if (!(radius_x >= 0.05f) || !(radius_y >= 0.05f)) return;
  const Turn t = turn(angle);
  const float edge = std::min(radius_x, radius_y);
  paint_box(canvas, reach_box(canvas, cx, cy, std::max(radius_x, radius_y) + 1.0f), cx, cy,
            clamp_colour(colour), Blend::kOver, [&](Lanes dx, Lanes dy) {
              const Lanes u = t.u(dx, dy) / radius_x;
              const Lanes v = t.v(dx, dy) / radius_y;
              const Lanes w = unit_clamp((1.0f - lane_sqrt(u * u + v * v)) * edge + 0.5f) * alpha;
              return w > 0.003f ? w : Lanes{};
            });
}

void fill_heart(Canvas canvas, float cx, float cy, float size, float angle, Rgb colour,
                float alpha) {
  detail::check_canvas(canvas);
  if (!(size >= 0.5f)) return;
  const Rgb c = clamp_colour(colour);
  const Rgb light{c.r + (255.0f - c.r) * 0.55f, c.g + (255.0f - c.g) * 0.55f,
                  c.b + (255.0f - c.b) * 0.55f};
  const Turn t = turn(angle);
  const Box box = reach_box(canvas, cx, cy, 1.45f * size + 1.0f);
  struct Place {
    Lanes u;
    Lanes v;
  };
  const auto place = [&](Lanes dx, Lanes dy) {
    return Place{t.u(dx, dy) / size * 1.15f, 0.12f - t.v(dx, dy) / size * 1.15f};
  };
  const auto weigh = [&](Lanes dx, Lanes dy) {
    const auto [u, v] = place(dx, dy);
    const Lanes f = u * u + v * v - 1.0f;
    const Lanes v3 = v * v * v;
    const Lanes curve = f * f * f - u * u * v3;
    const Lanes gu = 6.0f * u * f * f - 2.0f * u * v3;
    const Lanes gv = 6.0f * v * f * f - 3.0f * u * u * v * v;
    const Lanes g = lane_max(lane_sqrt(gu * gu + gv * gv), 0.0001f);
    const Lanes w = unit_clamp(0.5f - (curve / g) * size / 1.15f) * alpha;
    return w > 0.003f ? w : Lanes{};
  };
  const auto shade = [&](Lanes dx, Lanes dy) {
    const auto [u, v] = place(dx, dy);
    const Lanes s = lane_min(unit_clamp((v + 1.0f) / 2.3f) * 1.6f, 1.0f);
    const Lanes hu = u + 0.45f;
    const Lanes hv = v - 0.55f;
    const Lanes h = lane_max(0.0f, 1.0f - (hu * hu + hv * hv) / 0.09f) * 0.8f;
    const Lanes r = c.r * (0.62f + 0.38f * s);
    const Lanes g = c.g * (0.5f + 0.5f * s);
    const Lanes b = c.b * (0.55f + 0.45f * s);
    return detail::LaneColours{channel_clamp(r + (light.r - r) * h),
                               channel_clamp(g + (light.g - g) * h),
                               channel_clamp(b + (light.b - b) * h)};
  };
  detail::shade_box(canvas, box, cx, cy, Blend::kOver, weigh, shade);
}

void stroke_discs(Canvas canvas, float x0, float y0, float x1, float y1, float radius, Rgb colour,
                  float alpha, Blend blend) {
  stroke_discs(canvas, x0, y0, x1, y1, radius, colour, alpha, blend, detail::whole(canvas));
}

void stroke_discs(Canvas band, float x0, float y0, float x1, float y1, float radius, Rgb colour,
                  float alpha, Blend blend, Band rows) {
  detail::check_canvas(band);
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  float length = std::sqrt(dx * dx + dy * dy);
  // Squares past the float range: a huge disc every huge step, not 2^31 of them.
  if (std::isinf(length)) length = static_cast<float>(std::hypot<double>(dx, dy));
  const std::int32_t n =
      std::max(1, saturating_int(std::ceil(length / std::max(0.6f * radius, 0.5f))));
  const float a = alpha / (0.02f * static_cast<float>(n) + 1.0f);
  // Only the discs that can reach the canvas, so a stroke far across or off
  // it costs no more than one over it; a step's margin covers rounding.
  double lo = 0;
  double hi = 1;
  // A disc of a negative radius still lights the pixel under its centre.
  const double reach = std::max(static_cast<double>(radius), 0.0) + 2.0;
  const auto keep_inside = [&](double start, double delta, std::int32_t from, std::int32_t to) {
    if (delta == 0.0) {
      if (!(start >= from - reach && start <= to + reach)) hi = -1;
      return;
    }
    const double a0 = (from - reach - start) / delta;
    const double a1 = (to + reach - start) / delta;
    // NaN or an infinite start: no disc of it lands on the canvas.
    if (!std::isfinite(a0) || !std::isfinite(a1)) {
      hi = -1;
      return;
    }
    lo = std::max(lo, std::min(a0, a1));
    hi = std::min(hi, std::max(a0, a1));
  };
  const detail::RowRange drawn = detail::drawn_rows(band, rows);
  keep_inside(x0, dx, 0, band.width);
  keep_inside(y0, dy, drawn.lo, drawn.hi);
  if (!(lo <= hi)) return;
  const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(lo * n)) - 1);
  const auto last = std::min<std::int64_t>(n, static_cast<std::int64_t>(std::ceil(hi * n)) + 1);
  for (std::int64_t i = first; i <= last; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(n);
    disc(band, x0 + along * dx, y0 + along * dy, radius, colour, a, blend, rows);
  }
}

void blend_over(Canvas canvas, std::int32_t x, std::int32_t y, Rgb colour, float weight) {
  assert(x >= 0 && x < canvas.width && y >= 0 && y < canvas.height);
  detail::blend_pixel(detail::pixel_at(canvas, x, y), unit_clamp(weight),
                      detail::clamp_colour(colour), Blend::kOver);
}

void draw_line(Canvas canvas, float x0, float y0, float x1, float y1, Rgb colour, float alpha,
               Blend blend) {
  draw_line(canvas, x0, y0, x1, y1, colour, alpha, blend, {0, canvas.height, 0});
}

void draw_line(Canvas band, float x0, float y0, float x1, float y1, Rgb colour, float alpha,
               Blend blend, Band rows) {
  detail::check_canvas(band);
  const Rgb c = clamp_colour(colour);
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const bool along_x = std::abs(dx) >= std::abs(dy);
  const float major = along_x ? dx : dy;
  const std::int32_t n = saturating_int(std::ceil(std::abs(major)));
  if (n <= 0) return;
  const float sign = major < 0.0f ? -1.0f : 1.0f;
  const float slope = (along_x ? dy : dx) / major * sign;
  const float major_start = along_x ? x0 : y0;
  const float minor_start = along_x ? y0 : x0;
  const auto [row_lo, row_hi] = detail::drawn_rows(band, rows);
  // Every pixel drawn lies within three rows of the ends' rows (the walk
  // overshoots an end by under a step): a line wholly above or below the
  // drawn rows costs nothing, as it does for each band of a tiled canvas.
  const float near = 4.0f + std::max(std::abs(y0), std::abs(y1)) * 0x1p-20f;
  if (std::max(y0, y1) + near < static_cast<float>(row_lo) ||
      std::min(y0, y1) - near > static_cast<float>(row_hi)) {
    return;
  }
  const std::int32_t major_lo = along_x ? 0 : row_lo;
  const std::int32_t major_extent = along_x ? band.width : row_hi;
  const std::int32_t minor_lo = along_x ? row_lo : 0;
  const std::int32_t minor_extent = along_x ? row_hi : band.width;
  auto plot = [&](std::int32_t m, std::int32_t q, float w) {
    if (q < minor_lo || q >= minor_extent) return;
    std::uint32_t& px = along_x ? detail::pixel_at(band, m, q - rows.band_start)
                                : detail::pixel_at(band, q, m - rows.band_start);
    detail::blend_pixel(px, unit_clamp(w), c, blend);
  };
  // Only the steps that can land on the band's drawn rows and columns: a
  // line of 2^31 steps (or an infinite one) costs no more than one across
  // the band. Pixel q and q + 1 are drawn for p = minor + i × slope − 0.5.
  const Steps along = steps_within(major_start, sign, n, major_lo, major_extent);
  const Steps across = steps_within(minor_start, slope, n, minor_lo - 0.5, minor_extent + 0.5);
  const std::int64_t last = std::min(along.last, across.last);
  for (std::int64_t i = std::max(along.first, across.first); i <= last; ++i) {
    const float fi = static_cast<float>(i);
    const std::int32_t m = saturating_int(std::floor(major_start + sign * fi));
    if (m < major_lo || m >= major_extent) continue;
    const float p = minor_start + fi * slope - 0.5f;
    const float fq = std::floor(p);
    const std::int32_t q = saturating_int(fq);
    const float f = p - fq;
    if (1.0f - f >= 0.01f) plot(m, q, (1.0f - f) * alpha);
    if (f >= 0.01f && q < minor_extent) plot(m, q + 1, f * alpha);
  }
}

void fill_textured_triangle(Canvas band, const std::array<PointF, 3>& corners,
                            const std::array<PointF, 3>& uv, Texture texture, float brightness,
                            float lift, Band rows) {
  fill_textured_triangle(band, corners, uv, texture, brightness, lift, rows, {});
}

void fill_textured_triangle(Canvas band, const std::array<PointF, 3>& corners,
                            const std::array<PointF, 3>& uv, Texture texture, float brightness,
                            float lift, Band rows, std::span<std::uint8_t> covered) {
  detail::check_canvas(band);
  assert(covered.empty() || covered.size() == band.pixels.size());
  assert(texture.width >= 1 && texture.height >= 1 &&
         texture.pixels.size() ==
             static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height));
  const auto [x0, y0] = corners[0];
  const auto [x1, y1] = corners[1];
  const auto [x2, y2] = corners[2];
  const float area = (y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0);
  if (!(std::abs(area) >= 0.001f)) return;
  // The band's own rows bound the drawing too, whatever rows were asked for.
  const detail::RowRange drawn = detail::drawn_rows(band, rows);
  const std::int64_t top =
      std::max<std::int64_t>(saturating_int(std::floor(std::min({y0, y1, y2}))), drawn.lo);
  const std::int64_t bottom = std::min<std::int64_t>(
      saturating_int(std::ceil(std::max({y0, y1, y2}))), std::int64_t{drawn.hi} - 1);
  const std::int32_t left = std::max(0, saturating_int(std::floor(std::min({x0, x1, x2}))));
  const std::int32_t right =
      std::min(band.width - 1, saturating_int(std::ceil(std::max({x0, x1, x2}))));
  const TexturedRows t{
      corners, uv, texture, area, brightness, lift, brightness != 1.0f || lift > 0.0f, band.width};
  // Eight lanes gather texels by 32-bit index: a texture of more words
  // takes the four-lane path.
  const bool wide =
      has_avx2() && texture.pixels.size() <= std::size_t{std::numeric_limits<std::int32_t>::max()};
  for (std::int64_t y = top; y <= bottom; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const float y0p = y0 - py;
    const float y1p = y1 - py;
    const float y2p = y2 - py;
    const std::size_t row_start =
        static_cast<std::size_t>(y - rows.band_start) * static_cast<std::size_t>(band.width);
    std::uint32_t* row = band.pixels.data() + row_start;
    std::uint8_t* mask = covered.empty() ? nullptr : covered.data() + row_start;
    const Run run = inside_run(x0, x1, x2, y0p, y1p, y2p, area, left, right);
    if (wide) {
      textured_row_avx2(t, {y0p, y1p, y2p}, run, row, mask);
    } else {
      textured_row_sse2(t, {y0p, y1p, y2p}, run, row, mask);
    }
  }
}

}  // namespace tw::fx
