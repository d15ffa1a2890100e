#include "fx/canvas/glow_layer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <immintrin.h>

#include "fx/bands/bands.h"
#include "fx/canvas/detail/pixels.h"
#include "fx/cpu/cpu.h"

namespace tw::fx {
namespace {

struct Cells {
  std::int32_t x0 = 0;
  std::int32_t x1 = -1;
  std::int32_t y0 = 0;
  std::int32_t y1 = -1;
  float cx = 0;
  float cy = 0;
  float r = 0;
};

void check_layer(const GlowLayer& layer) {
  assert(layer.factor >= 1 && layer.width >= 0 && layer.height >= 0 &&
         layer.cells.size() ==
             static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height) * 4);
  (void)layer;
}

// The cells a shape at (cx, cy) of `radius` canvas pixels touches, in cell units.
Cells cells_of(const GlowLayer& layer, float cx, float cy, float radius) {
  const auto f = static_cast<float>(layer.factor);
  Cells c{.cx = cx / f, .cy = cy / f, .r = std::max(radius / f, 0.5f)};
  c.x0 = std::max(0, saturating_int(std::floor(c.cx - c.r)));
  c.x1 = std::min(layer.width - 1, saturating_int(std::ceil(c.cx + c.r)));
  c.y0 = std::max(0, saturating_int(std::floor(c.cy - c.r)));
  c.y1 = std::min(layer.height - 1, saturating_int(std::ceil(c.cy + c.r)));
  return c;
}

// The first of the cell's four floats.
std::size_t cell_index(const GlowLayer& layer, std::int32_t x, std::int32_t y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(layer.width) +
          static_cast<std::size_t>(x)) *
         4;
}

// Visits every cell of rows [first_row, end_row) inside the unit circle of
// `c` with its offsets and q; whether it visited any.
template <typename Visit>
bool each_cell(GlowLayer& layer, const Cells& c, Visit visit, std::int32_t first_row = 0,
               std::int32_t end_row = std::numeric_limits<std::int32_t>::max()) {
  bool visited = false;
  for (std::int32_t y = std::max(c.y0, first_row); y <= c.y1 && y < end_row; ++y) {
    const float ey = (static_cast<float>(y) - c.cy) / c.r;
    for (std::int32_t x = c.x0; x <= c.x1; ++x) {
      const float ex = (static_cast<float>(x) - c.cx) / c.r;
      const float q = ex * ex + ey * ey;
      if (!(q < 1.0f)) continue;
      visit(layer.cells.data() + cell_index(layer, x, y), ex, ey, q);
      visited = true;
    }
  }
  return visited;
}

void over(float* cell, float w, float r, float g, float b) {
  const float k = 1.0f - w;
  cell[0] = k * cell[0] + 255.0f * w;
  cell[1] = k * cell[1] + w * r;
  cell[2] = k * cell[2] + w * g;
  cell[3] = k * cell[3] + w * b;
}

LayerTap tap(std::int32_t i, float factor, std::int32_t cells) {
  const float g = (static_cast<float>(i) + 0.5f) / factor - 0.5f;
  const float lower = std::max(std::floor(g), 0.0f);
  const auto i0 = static_cast<std::int32_t>(lower);
  return {i0, std::min(i0 + 1, cells - 1), unit_clamp(g - lower)};
}

// a (1 − t) + b t in every lane.
__m128 mix(__m128 a, __m128 b, float t) {
  return a * _mm_set1_ps(1.0f - t) + b * _mm_set1_ps(t);
}

// A canvas row's mixes across of the two cell rows about it, one per
// column, and the fraction `f` down between them.
struct Mixes {
  const std::array<float, 4>* upper;
  const std::array<float, 4>* lower;
  const char* empty;         // non-zero where all four cells have (nearly) no alpha
  const std::uint8_t* skip;  // the row's bytes of composite_layer's `skip`, or null
  float f;
};

// Pixel `px` of a layer whose value there is `v` (A, R, G, B), added or
// source-over.
void composite_pixel(std::uint32_t& px, __m128 v, Blend blend) {
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(px));
  const __m128i zero = _mm_setzero_si128();
  // B, G, R, A as they lie in the word, turned to A, R, G, B.
  __m128 old = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
  old = _mm_shuffle_ps(old, old, _MM_SHUFFLE(0, 1, 2, 3));
  if (blend == Blend::kOver) old = old * _mm_set1_ps(1.0f - _mm_cvtss_f32(v) / 255.0f);
  const __m128 sum = v + old;
  const __m128 a = _mm_set1_ps(detail::channel_clamp(_mm_cvtss_f32(sum)));
  // Each colour at most the alpha, and 0 unless positive; then the alpha.
  __m128 out = _mm_and_ps(_mm_cmpgt_ps(sum, _mm_setzero_ps()), _mm_min_ps(a, sum));
  out = _mm_move_ss(out, a);
  out = _mm_shuffle_ps(out, out, _MM_SHUFFLE(0, 1, 2, 3));
  const __m128i ints = _mm_cvttps_epi32(out);
  px = static_cast<std::uint32_t>(
      _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(ints, zero), zero)));
}

// Columns [first_x, end_x) of a canvas row, one pixel at a time.
void composite_run_sse2(const Mixes& m, std::uint32_t* row, std::int32_t first_x,
                        std::int32_t end_x, Blend blend) {
  for (std::int32_t x = first_x; x < end_x; ++x) {
    const auto at = static_cast<std::size_t>(x);
    if (m.empty[at] != 0 || (m.skip != nullptr && m.skip[at] != 0)) continue;
    composite_pixel(row[x],
                    mix(_mm_loadu_ps(m.upper[at].data()), _mm_loadu_ps(m.lower[at].data()), m.f),
                    blend);
  }
}

// composite_run_sse2 two pixels at a time, one in each half of the
// registers: the same operations on every channel, so the same bytes.
[[gnu::target("avx2")]] void composite_run_avx2(const Mixes& m, std::uint32_t* row,
                                                std::int32_t first_x, std::int32_t end_x,
                                                Blend blend) {
  const __m256 keep = _mm256_set1_ps(1.0f - m.f);
  const __m256 take = _mm256_set1_ps(m.f);
  const __m256 zero = _mm256_setzero_ps();
  std::int32_t x = first_x;
  for (; x + 1 < end_x; x += 2) {
    const auto at = static_cast<std::size_t>(x);
    const bool first_empty = m.empty[at] != 0 || (m.skip != nullptr && m.skip[at] != 0);
    const bool second_empty = m.empty[at + 1] != 0 || (m.skip != nullptr && m.skip[at + 1] != 0);
    if (first_empty && second_empty) continue;
    const __m256 v =
        _mm256_loadu_ps(m.upper[at].data()) * keep + _mm256_loadu_ps(m.lower[at].data()) * take;
    __m256 old = _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x))));
    old = _mm256_shuffle_ps(old, old, _MM_SHUFFLE(0, 1, 2, 3));
    if (blend == Blend::kOver) old = old * _mm256_permute_ps(1.0f - v / 255.0f, 0);
    const __m256 sum = v + old;
    const __m256 a =
        _mm256_permute_ps(_mm256_min_ps(_mm256_max_ps(sum, zero), _mm256_set1_ps(255.0f)), 0);
    __m256 out = _mm256_and_ps(_mm256_cmp_ps(sum, zero, _CMP_GT_OQ), _mm256_min_ps(a, sum));
    out = _mm256_blend_ps(out, a, 0x11);
    out = _mm256_shuffle_ps(out, out, _MM_SHUFFLE(0, 1, 2, 3));
    const __m256i ints = _mm256_cvttps_epi32(out);
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(ints, _mm256_setzero_si256()),
                                              _mm256_setzero_si256());
    if (!first_empty) row[x] = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 0));
    if (!second_empty) row[x + 1] = static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 4));
  }
  if (x < end_x) composite_run_sse2(m, row, x, end_x, blend);
}

// layer_puff's drawing, limited to cell rows [first_row, end_row). Four
// cells of a row at a time, each lane through the operations of the one-cell
// formula (the same floats), so the same cells are drawn with the same bytes.
bool puff_rows(GlowLayer& layer, const Puff& puff, std::int32_t first_row, std::int32_t end_row) {
  const Cells c = cells_of(layer, puff.cx, puff.cy, puff.radius);
  const __m128 ramp = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  const __m128 one = _mm_set1_ps(1.0f);
  bool visited = false;
  for (std::int32_t y = std::max(c.y0, first_row); y <= c.y1 && y < end_row; ++y) {
    const float ey = (static_cast<float>(y) - c.cy) / c.r;
    const __m128 ey4 = _mm_set1_ps(ey);
    const float warm = std::max(0.0f, ey) * puff.warmth;
    for (std::int32_t x = c.x0; x <= c.x1; x += 4) {
      const __m128 ex = (_mm_set1_ps(static_cast<float>(x)) + ramp - c.cx) / c.r;
      const __m128 q = ex * ex + ey4 * ey4;
      int inside = _mm_movemask_ps(_mm_cmplt_ps(q, one));
      if (c.x1 - x < 3) inside &= (1 << (c.x1 - x + 1)) - 1;
      if (inside == 0) continue;
      const __m128 w = (one - q) * (one - q) * puff.alpha;
      // max(v, 0) as std::max(0, v) gives it, NaN to 0.
      const __m128 lit =
          _mm_max_ps(_mm_sqrt_ps(one - q) * 0.66f - 0.6f * ey4 - 0.45f * ex, _mm_setzero_ps());
      const __m128 shade = lit * 0.9f + 0.45f;
      for (int k = 0; k < 4; ++k) {
        if ((inside >> k & 1) == 0) continue;
        over(layer.cells.data() + cell_index(layer, x + k, y), w[k],
             shade[k] * puff.colour.r + warm * 210.0f, shade[k] * puff.colour.g + warm * 90.0f,
             shade[k] * puff.colour.b + warm * 30.0f);
      }
      visited = true;
    }
  }
  return visited;
}

// layer_glow's drawing, limited to cell rows [first_row, end_row).
bool glow_rows(GlowLayer& layer, const Glow& glow, Blend blend, std::int32_t first_row,
               std::int32_t end_row) {
  const Rgb colour = glow.colour;
  const float alpha = glow.alpha;
  return each_cell(
      layer, cells_of(layer, glow.cx, glow.cy, glow.radius),
      [&](float* cell, float, float, float q) {
        const float k = 1.0f - std::sqrt(q);
        const float w = k * k * alpha;
        if (blend == Blend::kOver) {
          over(cell, w, colour.r, colour.g, colour.b);
          return;
        }
        cell[0] = std::min(cell[0] + 255.0f * w, 255.0f);
        cell[1] += w * colour.r;
        cell[2] += w * colour.g;
        cell[3] += w * colour.b;
      },
      first_row, end_row);
}

}  // namespace

void layer_puff(GlowLayer& layer, float cx, float cy, float radius, Rgb colour, float alpha,
                float warmth) {
  check_layer(layer);
  if (puff_rows(layer, {cx, cy, radius, colour, alpha, warmth}, 0, layer.height)) {
    layer.dirty = true;
  }
}

void layer_glow(GlowLayer& layer, float cx, float cy, float radius, Rgb colour, float alpha,
                Blend blend) {
  check_layer(layer);
  if (glow_rows(layer, {cx, cy, radius, colour, alpha}, blend, 0, layer.height)) {
    layer.dirty = true;
  }
}

Result<void> redraw_layers(std::span<const LayerShapes> layers, std::int32_t workers) {
  if (layers.empty()) return {};
  GlowLayer& first = *layers.front().layer;
  for (const LayerShapes& l : layers) {
    check_layer(*l.layer);
    assert(l.layer->width == first.width && l.layer->height == first.height);
  }
  // Each band clears and draws its own cell rows of every layer, the shapes
  // in order, so every cell sees the operations one pass would give it.
  std::vector<char> drawn(layers.size() * static_cast<std::size_t>(kMostWorkers), 0);
  const auto row_len = static_cast<std::size_t>(first.width) * 4;
  auto pass = for_each_band(
      std::span(first.cells), first.width * 4, first.height,
      [&](BandSlice<float> band) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
          const LayerShapes& l = layers[i];
          std::ranges::fill(std::span(l.layer->cells)
                                .subspan(static_cast<std::size_t>(band.first_row) * row_len,
                                         band.elements.size()),
                            0.0f);
          bool any = false;
          for (const Puff& puff : l.puffs) {
            any = puff_rows(*l.layer, puff, band.first_row, band.end_row) || any;
          }
          for (const Glow& glow : l.glows) {
            any = glow_rows(*l.layer, glow, l.glow_blend, band.first_row, band.end_row) || any;
          }
          if (any) drawn[i * kMostWorkers + static_cast<std::size_t>(band.index)] = 1;
        }
      },
      workers);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    layers[i].layer->dirty = std::ranges::any_of(
        std::span(drawn).subspan(i * kMostWorkers, kMostWorkers), [](char d) { return d != 0; });
  }
  return pass_result(std::move(pass));
}

std::vector<LayerTap> layer_columns(const GlowLayer& layer, std::int32_t width) {
  std::vector<LayerTap> across(static_cast<std::size_t>(std::max(width, 0)));
  for (std::int32_t x = 0; x < width; ++x) {
    across[static_cast<std::size_t>(x)] = tap(x, static_cast<float>(layer.factor), layer.width);
  }
  return across;
}

void composite_layer(const GlowLayer& layer, Canvas canvas, Blend blend, std::int32_t first_row) {
  if (!layer.dirty) return;
  composite_layer(layer, canvas, blend, first_row, layer_columns(layer, canvas.width));
}

void composite_layer(const GlowLayer& layer, Canvas canvas, Blend blend, std::int32_t first_row,
                     std::span<const LayerTap> across, std::span<const std::uint8_t> skip) {
  detail::check_canvas(canvas);
  check_layer(layer);
  if (!layer.dirty) return;
  assert(first_row >= 0 && layer.width >= canvas.width / layer.factor + 1 &&
         layer.height >= (first_row + canvas.height) / layer.factor + 1 &&
         across.size() == static_cast<std::size_t>(canvas.width) &&
         (skip.empty() || skip.size() == canvas.pixels.size()));
  const auto fac = static_cast<float>(layer.factor);
  const auto cell = [&](std::int32_t x, std::int32_t y) {
    return layer.cells.data() + cell_index(layer, x, y);
  };
  // The first and last column of each cell row with some alpha: a pixel
  // whose four cells lie outside both of its rows' spans has alpha 0 in all
  // of them, so the test below would pass it by anyway.
  const auto row_span = [&layer](std::int32_t row) {
    const float* cells = layer.cells.data() + cell_index(layer, 0, row);
    std::pair<std::int32_t, std::int32_t> span{layer.width, -1};
    for (std::int32_t x = 0; x < layer.width; ++x) {
      if (cells[4 * static_cast<std::size_t>(x)] == 0.0f) continue;
      span.first = std::min(span.first, x);
      span.second = x;
    }
    return span;
  };
  // The canvas rows between the same two cell rows share each column's
  // mix across (alpha, red, green and blue in four lanes, each through the
  // operations one channel alone would take): worked out once per pair.
  const auto width = static_cast<std::size_t>(canvas.width);
  // Only columns [first_x, end_x) of a pair are written and read: no fill.
  const auto upper = std::make_unique_for_overwrite<std::array<float, 4>[]>(width);
  const auto lower = std::make_unique_for_overwrite<std::array<float, 4>[]>(width);
  const auto empty = std::make_unique_for_overwrite<char[]>(width);
  std::int32_t first_x = 0;
  std::int32_t end_x = 0;
  std::int32_t spans_of = -1;
  const bool wide = has_avx2();
  for (std::int32_t y = 0; y < canvas.height; ++y) {
    const LayerTap down = tap(first_row + y, fac, layer.height);
    if (down.i0 != spans_of) {
      spans_of = down.i0;
      const auto upper_span = row_span(down.i0);
      const auto lower_span = row_span(down.i1);
      const std::int32_t lo = std::min(upper_span.first, lower_span.first);
      const std::int32_t hi = std::max(upper_span.second, lower_span.second);
      first_x = 0;
      end_x = 0;
      if (lo > hi) continue;
      while (first_x < canvas.width && across[static_cast<std::size_t>(first_x)].i1 < lo) {
        ++first_x;
      }
      end_x = first_x;
      for (; end_x < canvas.width; ++end_x) {
        const LayerTap& t = across[static_cast<std::size_t>(end_x)];
        if (t.i0 > hi) break;
        const float* c00 = cell(t.i0, down.i0);
        const float* c10 = cell(t.i1, down.i0);
        const float* c01 = cell(t.i0, down.i1);
        const float* c11 = cell(t.i1, down.i1);
        const auto at = static_cast<std::size_t>(end_x);
        empty[at] = c00[0] + c10[0] + c01[0] + c11[0] < 0.5f ? 1 : 0;
        _mm_storeu_ps(upper[at].data(), mix(_mm_loadu_ps(c00), _mm_loadu_ps(c10), t.f));
        _mm_storeu_ps(lower[at].data(), mix(_mm_loadu_ps(c01), _mm_loadu_ps(c11), t.f));
      }
    }
    const Mixes mixes{upper.get(), lower.get(), empty.get(),
                      skip.empty() ? nullptr : skip.data() + static_cast<std::size_t>(y) * width,
                      down.f};
    std::uint32_t* row = &detail::pixel_at(canvas, 0, y);
    if (wide) {
      composite_run_avx2(mixes, row, first_x, end_x, blend);
    } else {
      composite_run_sse2(mixes, row, first_x, end_x, blend);
    }
  }
}

}  // namespace tw::fx
