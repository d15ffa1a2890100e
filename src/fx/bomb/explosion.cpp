// The bomb after the blast: the scorched backdrop, fire, smoke, embers,
// shock rings, the flash and the fade.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <immintrin.h>

#include "fx/bands/bands.h"
#include "fx/bomb/bomb.h"
#include "fx/cpu/cpu.h"

namespace tw::fx {
namespace {

// Each frame from the blast on moves the puffs, fireballs and embers by dt, turns them into lists
// of shapes, and then draws everything in one banded pass that only reads those lists. The motion
// therefore has to be finished before the bands start. The backdrop under it all must already have
// been filled by build_backdrop, whose SSE2 and AVX2 rows are written to give the bytes of the
// scalar formula. The first frame spawns the particles; a fireball that burns out leaves one smoke
// puff, which is drawn from the next frame on.
constexpr Rgb kSmoke{46, 42, 40};
constexpr Rgb kBlastGlow{255, 245, 220};
constexpr Rgb kShockInner{255, 235, 200};
constexpr Rgb kShockOuter{255, 150, 60};

// Three linear ramps over age 0 to 1 that meet at their ends, so the colour never jumps: both
// sides of 0.25 give (255, 200, 70) and both sides of 0.6 give (240, 90, 25). Age 0.125 gives q =
// 0.5 and (255, 225, 147.5); age 1 ends at (120, 25, 10). Changing one ramp's end means changing
// the next one's start.
Rgb fireball_colour(float age) {
  if (age < 0.25f) {
    const float q = 4.0f * age;
    return {255.0f, 250.0f - 50.0f * q, 225.0f - 155.0f * q};
  }
  if (age < 0.6f) {
    const float q = (age - 0.25f) / 0.35f;
    return {255.0f - 15.0f * q, 200.0f - 110.0f * q, 70.0f - 45.0f * q};
  }
  const float q = (age - 0.6f) / 0.4f;
  return {240.0f - 120.0f * q, 90.0f - 65.0f * q, 25.0f - 15.0f * q};
}

// Calls `visit(first, end)` for each run of columns [first, end) of a row
// of `width` bytes that are 0, sixteen bytes at a time where all agree.
template <typename Visit>
void each_open_run(const std::uint8_t* row, std::int32_t width, Visit visit) {
  // The mask has one bit per zero byte, so `want` 0 asks for sixteen non-zero bytes and 0xFFFF for
  // sixteen zero ones; a mixed block matches neither and is left to the single-byte loops.
  const auto all = [row](std::int32_t x, int want) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) == want;
  };
  std::int32_t x = 0;
  // A row of 20 bytes with only 3 to 5 non-zero gives the runs [0, 3) and [6, 20).
  while (x < width) {
    while (x + 16 <= width && all(x, 0)) x += 16;
    while (x < width && row[x] != 0) ++x;
    std::int32_t end = x;
    while (end + 16 <= width && all(end, 0xFFFF)) end += 16;
    while (end < width && row[end] == 0) ++end;
    // Equal when the row ends in non-zero bytes: x has then reached `width` and there is no run
    // left to report.
    if (x < end) visit(x, end);
    x = end;
  }
}

// n rounded half away from zero, as an integer.
std::int32_t shake_pixels(float v) {
  // 2.5 gives 3 and -2.5 gives -3, so the shake is symmetric about rest.
  return saturating_int(std::round(v));
}

// The scorched backdrop's distances: from the blast's column `cx`, over
// half the blast's reach (the heat) and 0.65 of it (the scorch without a
// capture).
struct Scorch {
  float cx;
  float half_reach;
  float scorch_reach;
};

// The backdrop pixel `dx`, `dy` from the blast: the capture's pixel `px`
// darkened and tinted by the heat, or without one (`px` absent) the scorch.
std::uint32_t scorched_pixel(const Scorch& s, float dx, float dy, std::optional<std::uint32_t> px) {
  const float d = std::sqrt(dx * dx + dy * dy);
  // 1 at the blast, falling linearly to 0 at half_reach and staying 0 beyond. Halfway there hot is
  // 0.5 and h 0.25, which adds 37.5 to red but only about 3.4 to green, as green and blue use h
  // squared; the tint reddens as it fades outward.
  const float hot = std::max(1.0f - d / s.half_reach, 0.0f);
  const float h = hot * hot;
  if (px) {
    // The weights sum to 1 and 0.14 keeps a seventh of the brightness: a white pixel gives 35.7,
    // which away from the heat becomes about blue 35, green 41 and red 55. A black one still gets
    // 10, 11 and 14.
    const float grey =
        (0.11f * static_cast<float>(*px & 0xFF) + 0.59f * static_cast<float>(*px >> 8 & 0xFF) +
         0.3f * static_cast<float>(*px >> 16 & 0xFF)) *
        0.14f;
    return pixel_word(std::min(10.0f * h * h + 0.7f * grey + 10.0f, 255.0f),
                      std::min(55.0f * h * h + 0.85f * grey + 11.0f, 255.0f),
                      std::min(150.0f * h + 1.15f * grey + 14.0f, 255.0f), 255.0f);
  }
  // Past the scorch the power is of 0: no call for most of the screen.
  const float scorch = std::max(1.0f - d / s.scorch_reach, 0.0f);
  // Colour and alpha are both scaled by f, so the pixel is premultiplied. At the blast itself f is
  // 0.92, giving alpha 234.6 and red 154.6; no channel can exceed alpha, because even red's factor
  // peaks at 168 against 255.
  const float f = scorch > 0.0f ? 0.92f * std::pow(scorch, 1.4f) : 0.0f;
  return pixel_word(std::min(10.0f * f, 255.0f), std::min((50.0f * h * h + 12.0f) * f, 255.0f),
                    std::min((150.0f * h + 18.0f) * f, 255.0f), 255.0f * f);
}

// Columns [x, width) of the backdrop row `dy` below the blast, from the
// capture's row `picture` (null without one), four pixels at a time: each
// lane through the float operations of scorched_pixel (std::max and
// std::min as they treat NaN), the powers one lane at a time, so the same
// bytes.
void scorched_row_sse2(const Scorch& s, float dy, const std::uint32_t* picture, std::uint32_t* out,
                       std::int32_t width, std::int32_t x = 0) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 top = _mm_set1_ps(255.0f);
  const __m128 ramp = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  // max(v, 0) as std::max(v, 0.0f): v < 0 ? 0 : v.
  const auto at_least_0 = [&](__m128 v) { return _mm_andnot_ps(_mm_cmplt_ps(v, zero), v); };
  // to_byte(std::min(v, 255.0f)): 0 unless v > 0, else v truncated, at most 255.
  const auto byte_of = [&](__m128 v) {
    // The cap comes before the conversion because a float too large for an int would convert to a
    // negative number. A NaN fails the comparison with zero and so ends as 0.
    return _mm_and_si128(_mm_cvttps_epi32(_mm_min_ps(v, top)),
                         _mm_castps_si128(_mm_cmpgt_ps(v, zero)));
  };
  const auto channel = [&](__m128i px, int shift) {
    return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, shift), low_byte));
  };
  const float dy2 = dy * dy;
  // Stops while four whole pixels remain, so neither the load nor the store runs past the row.
  for (; x + 4 <= width; x += 4) {
    // x plus the ramp is exact for columns below 2^24, so subtracting cx rounds just as the scalar
    // code's static_cast<float>(x) - cx does.
    const __m128 dx = _mm_set1_ps(static_cast<float>(x)) + ramp - s.cx;
    const __m128 d = _mm_sqrt_ps(dx * dx + dy2);
    const __m128 hot = at_least_0(1.0f - d / s.half_reach);
    const __m128 h = hot * hot;
    __m128i b;
    __m128i g;
    __m128i r;
    __m128i a;
    if (picture != nullptr) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x));
      const __m128 grey =
          (0.11f * channel(px, 0) + 0.59f * channel(px, 8) + 0.3f * channel(px, 16)) * 0.14f;
      // The products and sums keep the order of scorched_pixel; regrouping them could change the
      // rounding and make a byte differ between the vector part and the tail.
      b = byte_of(10.0f * h * h + 0.7f * grey + 10.0f);
      g = byte_of(55.0f * h * h + 0.85f * grey + 11.0f);
      r = byte_of(150.0f * h + 1.15f * grey + 14.0f);
      a = _mm_set1_epi32(255);
    } else {
      const __m128 scorch = at_least_0(1.0f - d / s.scorch_reach);
      __m128 f = zero;
      // Lanes beyond the scorch skip the power and keep f = 0, which makes their pixels fully
      // transparent.
      const int powered = _mm_movemask_ps(_mm_cmpgt_ps(scorch, zero));
      for (int k = 0; k < 4; ++k) {
        if ((powered >> k & 1) != 0) f[k] = 0.92f * std::pow(scorch[k], 1.4f);
      }
      b = byte_of(10.0f * f);
      g = byte_of((50.0f * h * h + 12.0f) * f);
      r = byte_of((150.0f * h + 18.0f) * f);
      a = byte_of(255.0f * f);
    }
    const __m128i word = _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)),
                                      _mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(a, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), word);
  }
  // The last zero to three columns. For a row of 13 entered from the AVX2 version, that one does
  // columns 0 to 7, the loop above 8 to 11, and this one column 12.
  for (; x < width; ++x) {
    out[x] = scorched_pixel(s, static_cast<float>(x) - s.cx, dy,
                            picture ? std::optional(picture[x]) : std::nullopt);
  }
}

// scorched_row_sse2 eight pixels at a time.
[[gnu::target("avx2")]] void scorched_row_avx2(const Scorch& s, float dy,
                                               const std::uint32_t* picture, std::uint32_t* out,
                                               std::int32_t width) {
  // The target attribute allows AVX2 instructions in this function alone, so it may be called only
  // after has_avx2() has said yes.
  const __m256 zero = _mm256_setzero_ps();
  const __m256 top = _mm256_set1_ps(255.0f);
  const __m256 ramp = _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f);
  const __m256i low_byte = _mm256_set1_epi32(0xFF);
  const float dy2 = dy * dy;
  std::int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256 dx = _mm256_set1_ps(static_cast<float>(x)) + ramp - s.cx;
    const __m256 d = _mm256_sqrt_ps(dx * dx + dy2);
    const __m256 heat = 1.0f - d / s.half_reach;
    // The ordered comparison is false for NaN, so a NaN stays NaN here, as it does in std::max(v,
    // 0.0f).
    const __m256 hot = _mm256_andnot_ps(_mm256_cmp_ps(heat, zero, _CMP_LT_OQ), heat);
    const __m256 h = hot * hot;
    __m256 channels[4];
    if (picture != nullptr) {
      const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + x));
      __m256 c[3];
      // k = 0, 1, 2 picks blue, green and red by shifting each word right by 0, 8 or 16 bits.
      for (int k = 0; k < 3; ++k) {
        c[k] = _mm256_cvtepi32_ps(
            _mm256_and_si256(_mm256_srlv_epi32(px, _mm256_set1_epi32(8 * k)), low_byte));
      }
      const __m256 grey = (0.11f * c[0] + 0.59f * c[1] + 0.3f * c[2]) * 0.14f;
      channels[0] = 10.0f * h * h + 0.7f * grey + 10.0f;
      channels[1] = 55.0f * h * h + 0.85f * grey + 11.0f;
      channels[2] = 150.0f * h + 1.15f * grey + 14.0f;
      channels[3] = top;
    } else {
      const __m256 left = 1.0f - d / s.scorch_reach;
      const __m256 scorch = _mm256_andnot_ps(_mm256_cmp_ps(left, zero, _CMP_LT_OQ), left);
      __m256 f = zero;
      const int powered = _mm256_movemask_ps(_mm256_cmp_ps(scorch, zero, _CMP_GT_OQ));
      for (int k = 0; k < 8; ++k) {
        if ((powered >> k & 1) != 0) f[k] = 0.92f * std::pow(scorch[k], 1.4f);
      }
      channels[0] = 10.0f * f;
      channels[1] = (50.0f * h * h + 12.0f) * f;
      channels[2] = (150.0f * h + 18.0f) * f;
      channels[3] = 255.0f * f;
    }
    __m256i word = _mm256_setzero_si256();
    // Each channel is capped, truncated and zeroed unless positive, as byte_of does in the SSE2
    // row, then moved to its own byte of the word. The values are at most 255, so the bytes cannot
    // overlap.
    for (int k = 0; k < 4; ++k) {
      const __m256i byte =
          _mm256_and_si256(_mm256_cvttps_epi32(_mm256_min_ps(channels[k], top)),
                           _mm256_castps_si256(_mm256_cmp_ps(channels[k], zero, _CMP_GT_OQ)));
      word = _mm256_or_si256(word, _mm256_sllv_epi32(byte, _mm256_set1_epi32(8 * k)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), word);
  }
  scorched_row_sse2(s, dy, picture, out, width, x);
}

}  // namespace

// Each row is a lead of repeated first pixels, a straight copy, and a trail of repeated last
// pixels. With width 10 and dx = 3, columns 0 to 2 repeat column 0 and columns 3 to 9 take 0 to 6;
// with dx = -3, columns 0 to 6 take 3 to 9 and columns 7 to 9 repeat column 9. `source` and
// `canvas` must not overlap, as the middle goes through memcpy.
void copy_shifted(std::span<const std::uint32_t> source, Canvas canvas, std::int32_t dx,
                  std::int32_t dy, std::int32_t first_row, std::span<const std::uint8_t> skip) {
  assert(skip.empty() || skip.size() == canvas.pixels.size());
  const std::int32_t w = canvas.width;
  const auto width = static_cast<std::size_t>(w);
  const auto source_rows = static_cast<std::int32_t>(width == 0 ? 0 : source.size() / width);
  // Columns x − dx below 0 repeat column 0, those past the edge the last.
  const std::int32_t lead = std::clamp(dx, 0, w);
  // Only one of lead and trail can be non-zero, since they come from dx and its negative.
  const std::int32_t trail = std::clamp(-dx, 0, w);
  const std::int32_t middle_end = lead + std::max(w - lead - trail, 0);
  for (std::int32_t y = 0; y < canvas.height; ++y) {
    // first_row turns the band's row into a row of the whole picture: first_row 100, y 5 and dy 3
    // read source row 102. The clamp repeats the top or bottom row where the shift runs off the
    // source.
    const std::int32_t sy = std::clamp(first_row + y - dy, 0, source_rows - 1);
    const std::uint32_t* from = source.data() + static_cast<std::size_t>(sy) * width;
    std::uint32_t* to = canvas.pixels.data() + static_cast<std::size_t>(y) * width;
    // Columns [a, b) of the row.
    const auto copy = [&](std::int32_t a, std::int32_t b) {
      // The three pieces are clipped to [a, b), so a run that starts past the lead or ends before
      // the trail leaves those fills empty.
      std::fill(to + a, to + std::max(a, std::min(b, lead)), from[0]);
      const std::int32_t m0 = std::max(a, lead);
      const std::int32_t m1 = std::min(b, middle_end);
      if (m0 < m1) {
        // The source index equals m0 - dx, as lead - trail is dx once dx is clamped to the width.
        std::memcpy(to + m0, from + (m0 - lead + trail),
                    static_cast<std::size_t>(m1 - m0) * sizeof(std::uint32_t));
      }
      std::fill(to + std::min(b, std::max(a, middle_end)), to + b, from[w - 1]);
    };
    if (skip.empty()) {
      copy(0, w);
    } else {
      each_open_run(skip.data() + static_cast<std::size_t>(y) * width, w, copy);
    }
  }
}

// stage_, reach_ and capture_ have to be set first: they fix the size, the falloff distances and
// whether the picture or the bare scorch is drawn.
void Bomb::build_backdrop() {
  const BombStage& st = stage_;
  // Left unfilled: the workers' first writes fault its pages in at once.
  backdrop_ = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(st.width) *
                                                              static_cast<std::size_t>(st.height));
  const Scorch scorch{.cx = st.cx, .half_reach = 0.5f * reach_, .scorch_reach = 0.65f * reach_};
  const std::uint32_t* picture = capture_ ? capture_->data() : nullptr;
  const bool wide = has_avx2();
  const auto fill = [&](std::int32_t first, std::int32_t end, std::uint32_t* out) {
    const auto width = static_cast<std::size_t>(st.width);
    // `out` starts at the range's own first row, while y and the picture's row count from the top
    // of the screen, so a band and the whole buffer can share this code.
    for (std::int32_t y = first; y < end; ++y, out += width) {
      const float dy = static_cast<float>(y) - st.cy;
      const std::uint32_t* from = picture ? picture + static_cast<std::size_t>(y) * width : nullptr;
      if (wide) {
        scorched_row_avx2(scorch, dy, from, out, st.width);
      } else {
        scorched_row_sse2(scorch, dy, from, out, st.width);
      }
    }
  };
  // A whole-screen pass of roots and powers: on bands, or here when a
  // worker cannot start (the same bytes either way).
  const std::span<std::uint32_t> all(
      backdrop_.get(), static_cast<std::size_t>(st.width) * static_cast<std::size_t>(st.height));
  const auto banded = for_each_band(
      all, st.width, st.height,
      [&](BandSlice<std::uint32_t> band) {
        fill(band.first_row, band.end_row, band.elements.data());
      },
      workers());
  // Starts again from row 0, so any row a band did fill is simply written once more.
  if (!banded) fill(0, st.height, backdrop_.get());
}

// Every fireball and every ember takes five random numbers, fireballs first. Adding or reordering
// draws changes each particle after that point for the same seed.
void Bomb::spawn_explosion() {
  const BombStage& st = stage_;
  const float s = st.scale;
  exploded_ = true;
  fireballs_.reserve(26);
  for (int i = 0; i < 26; ++i) {
    const auto [r1, r2, r3, r4, r5] = rng_.next_f32s<5>();
    const float a = kTwoPi * r1;
    const float speed = (440.0f * r2 + 80.0f) * s;
    Fireball f{.x = st.cx, .y = st.cy, .vx = speed * std::cos(a)};
    // y grows downward, so the subtraction throws the fireballs slightly upward.
    f.vy = speed * std::sin(a) - 60.0f * s;
    f.size = (50.0f * r4 + 40.0f) * s;
    f.growth = (160.0f * r5 + 140.0f) * s;
    // Lives run from 0.55 to 1.1 s. life counts down while max_life keeps the starting value, from
    // which the age is worked out.
    f.life = f.max_life = 0.55f + 0.55f * r3;
    fireballs_.push_back(f);
  }
  embers_.reserve(160);
  for (int i = 0; i < 160; ++i) {
    const auto [r1, r2, r3, r4, r5] = rng_.next_f32s<5>();
    const float a = kTwoPi * r1;
    const float speed = (1600.0f * r2 + 400.0f) * s;
    Spark e;
    e.x = e.prev_x = st.cx;
    e.y = e.prev_y = st.cy;
    e.vx = speed * std::cos(a);
    e.vy = speed * std::sin(a) - 250.0f * s;
    e.life = e.max_life = 0.5f + 1.1f * r3;
    // One random number drives green and blue together, so embers run from orange to pale yellow:
    // r4 = 0.5 gives (255, 200, 80).
    e.colour = {255.0f, 150.0f + 100.0f * r4, 40.0f + 160.0f * r4 * r4};
    e.size = (1.2f + 2.0f * r5) * s;
    embers_.push_back(e);
  }
  // One place per fireball, as each leaves a single puff.
  smoke_.reserve(26);
}

Result<bool> Bomb::draw_explosion(Canvas canvas, float t, float dt) {
  const BombStage& st = stage_;
  const float s = st.scale;
  if (!exploded_) spawn_explosion();
  const float big_t = t - kBombBlast;

  // The shake starts at 22 pixels at scale 1 and decays fast: about 10.9 after 0.1 s and 0.02
  // after 1 s. It depends on t alone, not on earlier frames.
  const float amp = 22.0f * s * std::exp(-7.0f * big_t);
  const float sx = std::sin(97.0f * t) * amp;
  const float sy = std::cos(83.0f * t + 1.3f) * amp;
  // A shift of a full width already shows nothing but the edge column, so a larger one would look
  // the same; the limit also keeps -dx in copy_shifted from overflowing.
  const std::int32_t dx = std::clamp(shake_pixels(sx), -st.width, st.width);
  const std::int32_t dy = shake_pixels(sy);

  // The frame's motion first, its smoke and fire layers drawn in one banded
  // pass; then one banded pass draws every layer of each band's rows in
  // order while they are at hand, so each pixel sees what the passes one
  // after another would give it.
  const float warmth = 0.9f * std::clamp(1.0f - big_t / 1.6f, 0.0f, 1.0f);
  puffs_.clear();
  for (SmokePuff& puff : smoke_) {
    puff.x += puff.vx * dt;
    puff.y += puff.vy * dt;
    puff.size += puff.growth * dt;
    // Exponential decay by dt makes the slowing depend on elapsed time and not on how many frames
    // it was cut into.
    puff.growth *= std::exp(-dt);
    puff.vy -= 40.0f * s * dt;
    puff.alpha *= std::exp(-0.55f * dt);
    // The shake goes only into the drawn copy, so it never builds up in the puff's own position.
    // The factor with birth fades a puff in over a quarter second.
    puffs_.push_back({puff.x + sx, puff.y + sy, puff.size, kSmoke,
                      puff.alpha * std::min(4.0f * (t - puff.birth), 1.0f) * 1.3f, warmth});
  }

  // Has to come before the banded pass, whose workers read the projected shards, crack strength
  // and shift set here.
  prepare_glass(t, sx, sy);

  fire_glows_.clear();
  new_smoke_.clear();
  for (Fireball& f : fireballs_) {
    f.life -= dt;
    f.vy = f.vy * std::exp(-3.0f * dt) - 120.0f * s * dt;
    f.y += f.vy * dt;
    f.vx *= std::exp(-3.0f * dt);
    f.x += f.vx * dt;
    f.size += f.growth * dt;
    f.growth *= std::exp(-2.0f * dt);
    // The share of life used up, held at 1 once life is negative. With max_life 0.8 and life 0.2
    // the age is 0.75 and the glow's strength 0.75 × (1 - 0.5625), about 0.33.
    const float age = 1.0f - std::max(f.life / f.max_life, 0.0f);
    if (f.life > 0.0f) {
      fire_glows_.push_back(
          {f.x + sx, f.y + sy, f.size, fireball_colour(age), 0.75f * (1.0f - age * age)});
    } else if (f.max_life > 0.0f) {
      // Zero marks the ball for the erase_if below; removing it here would upset the loop over
      // fireballs_.
      f.max_life = 0.0f;
      // The puff takes over the ball's place, most of its size and 0.3 of its speed. Its birth is
      // set back 0.25 s, so the fade-in is already over when it first shows and the smoke replaces
      // the fire without a gap.
      new_smoke_.push_back({f.x, f.y, f.size * 0.9f, f.vx * 0.3f, f.vy * 0.3f - 30.0f * s,
                            90.0f * s, 0.55f, t - 0.25f});
    }
  }
  std::erase_if(fireballs_, [](const Fireball& f) { return f.max_life == 0.0f; });
  const LayerShapes layers[] = {{&smoke_layer_, puffs_, {}, Blend::kAdd},
                                {&fire_layer_, {}, fire_glows_, Blend::kAdd}};
  if (auto drawn = redraw_layers(layers, workers()); !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }
  // Appended only after puffs_ was built, which is why a new puff waits one frame.
  smoke_.insert(smoke_.end(), new_smoke_.begin(), new_smoke_.end());

  const float drag = std::exp(-1.2f * dt);
  ember_strokes_.clear();
  std::size_t kept = 0;
  for (Spark& e : embers_) {
    e.life -= dt;
    e.prev_x = e.x;
    e.prev_y = e.y;
    e.vx *= drag;
    e.vy = e.vy * drag + 1100.0f * s * dt;
    e.x += e.vx * dt;
    e.y += e.vy * dt;
    ember_strokes_.push_back(
        {e.prev_x, e.prev_y, e.x, e.y, e.size, e.colour, std::max(e.life / e.max_life, 0.0f)});
    // Living embers are packed forward in order: if the second and fourth of five die, the rest
    // land in places 0, 1 and 2. A dying ember still has its stroke listed, with alpha 0.
    if (e.life > 0.0f) embers_[kept++] = e;
  }
  embers_.resize(kept);

  const float cx = st.cx + sx;
  const float cy = st.cy + sy;
  const float glow = 1.0f - big_t / 0.35f;
  const float ring = big_t < 0.6f ? 1.0f - big_t / 0.6f : 0.0f;
  // The ring's radius rushes out and then slows: 0.3 s after the blast ring is 0.5 and rho is 0.75
  // × 1.05, about 0.79 of the reach.
  const float rho = (1.0f - ring * ring) * 1.05f * reach_;
  std::optional<ChannelAdd> flash;
  // The flash lasts 0.18 s and cools from white to orange as it weakens, blue falling fastest. At
  // the start every channel adds 216; at 0.09 s it is about 108 red, 92 green and 73 blue.
  if (const float v = 1.0f - big_t / 0.18f; v > 0.0f) {
    const float w = 1.0f - v;
    const float a = std::min(0.85f * v, 1.0f);
    flash = ChannelAdd{.b = to_byte(std::clamp(255.0f - 165.0f * w, 0.0f, 255.0f) * a),
                       .g = to_byte(std::clamp(255.0f - 75.0f * w, 0.0f, 255.0f) * a),
                       .r = to_byte(255.0f * a),
                       .a = to_byte(255.0f * a)};
  }
  const std::optional<std::uint32_t> fade =
      t > kBombFadeStart ? std::optional(fade_factor(t, kBombFadeStart, kBombEnd)) : std::nullopt;

  if (auto drawn = pass_result(for_each_canvas_band(
          canvas,
          [&](Canvas band_rows, std::int32_t band_row) {
            // Owned by the band, so workers never share a mask, and reused by its tiles to save
            // allocations.
            std::vector<std::uint8_t> covered;
            for_each_tile(band_rows, band_row, [&](Canvas rows, std::int32_t first_row) {
              const Band band{first_row, first_row + rows.height, first_row};
              // The shards replace the pixels they cover, whatever lay there:
              // the backdrop and smoke go only where none does.
              std::span<std::uint8_t> shard_pixels;
              if (capture_) {
                // Cleared for each tile, because the marks belong to that tile's pixels only.
                // Without a capture the span stays empty, which makes the copy below fill every
                // pixel.
                covered.assign(rows.pixels.size(), 0);
                shard_pixels = covered;
                glass_shards(rows, first_row, shard_pixels);
              }
              copy_shifted(backdrop(), rows, dx, dy, first_row, shard_pixels);
              composite_layer(smoke_layer_, rows, Blend::kOver, first_row, layer_columns_,
                              shard_pixels);
              // The lines go over the smoke but under the fire, whose light then adds to glass and
              // edges alike; dark lines drawn later would cut into the fire.
              glass_lines(rows, first_row);
              composite_layer(fire_layer_, rows, Blend::kAdd, first_row, layer_columns_);
              if (glow > 0.0f)
                add_glow(rows, cx, cy, (380.0f * big_t + 90.0f) * s, kBlastGlow, glow, band);
              if (big_t < 0.6f) {
                add_ring(rows, cx, cy, rho, 18.0f * s, kShockInner, 0.8f * ring, band);
                add_ring(rows, cx, cy, 0.82f * rho, 40.0f * s, kShockOuter, 0.35f * ring, band);
              }
              for (const DiscStroke& e : ember_strokes_) {
                stroke_discs(rows, e.x0, e.y0, e.x1, e.y1, e.radius, e.colour, e.alpha, Blend::kAdd,
                             band);
              }
              if (flash) add_to_channels(rows, *flash);
              // Last, so that it dims the sum of all layers, the flash included.
              if (fade) scale_channels(rows, *fade);
            });
          },
          workers()));
      !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }
  return t < kBombEnd;
}

}  // namespace tw::fx
