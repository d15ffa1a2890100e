#include "fx/blackhole/blackhole.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <emmintrin.h>
#include <xmmintrin.h>

#include "fx/bands/bands.h"
#include "fx/canvas/draw.h"
#include "fx/colour/colour.h"
#include "fx/vmath/vmath.h"

namespace tw::fx {
namespace {

constexpr float kOpened = 0.35f;
constexpr float kFull = 1.9f;
constexpr float kCollapse = 2.15f;
constexpr float kRungDown = 2.95f;
constexpr float kParticlesGone = 3.15f;
constexpr float kEnd = 3.25f;

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr Rgb kWarmWhite{255, 200, 140};
constexpr Rgb kGlow{255, 120, 40};
constexpr Rgb kInnerRing{255, 210, 150};
constexpr Rgb kOuterRing{170, 90, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// (channel × m) >> 8 for each colour byte of four 0x00RRGGBB words, m per
// lane at most 256 (256 keeps the byte); the alpha bytes come out 0.
inline __m128i scale_colours(__m128i words, __m128i m) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colours = _mm_and_si128(words, _mm_set1_epi32(0x00FFFFFF));
  const __m128i m16 = _mm_unpacklo_epi16(_mm_packs_epi32(m, m), _mm_packs_epi32(m, m));
  const __m128i low = _mm_srli_epi16(
      _mm_mullo_epi16(_mm_unpacklo_epi8(colours, zero), _mm_unpacklo_epi32(m16, m16)), 8);
  const __m128i high = _mm_srli_epi16(
      _mm_mullo_epi16(_mm_unpackhi_epi8(colours, zero), _mm_unpackhi_epi32(m16, m16)), 8);
  return _mm_packus_epi16(low, high);
}

// The low 32 bits of each lane's product, made of two 64-bit multiplies.
inline __m128i mul_low32(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Row length rounded up to whole groups of four pixels.
std::size_t padded_width(std::int32_t width) {
  return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
}

// (x + 0.5 − cx)² for every pixel column, as the one-pixel formula makes it.
std::vector<float> squared_offsets(std::int32_t width, float cx) {
  std::vector<float> out(padded_width(width));
  const __m128 ramp = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  for (std::size_t x = 0; x < out.size(); x += 4) {
    const __m128 dx = _mm_set1_ps(static_cast<float>(x)) + ramp + 0.5f - cx;
    _mm_storeu_ps(out.data() + x, dx * dx);
  }
  return out;
}

// Stores the first `count` of four pixels at `to`.
inline void store_pixels(std::uint32_t* to, __m128i pixels, std::size_t count) {
  if (count == 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pixels);
    return;
  }
  alignas(16) std::uint32_t last[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(last), pixels);
  std::copy(last, last + count, to);
}

}  // namespace

std::int32_t BlackHole::workers() const {
  return workers_ > 0 ? workers_ : worker_count();
}

HoleState hole_at(float t, float scale) {
  const float r0 = 60.0f * scale;
  if (t < kOpened) {
    const float h = 1.0f - t / kOpened;
    return {r0 * (1.0f - h * h * h), 0.08f * t / kOpened};
  }
  if (t < kFull) {
    const float e = (t - kOpened) / (kFull - kOpened);
    return {r0 * (1.0f + 0.45f * e), 0.08f + 0.92f * std::pow(e, 2.2f)};
  }
  if (t < kCollapse) {
    const float h = 1.0f - (t - kFull) / (kCollapse - kFull);
    return {1.45f * r0 * h * h, 1.0f};
  }
  if (t < kRungDown) {
    const float e = (t - kCollapse) / (kRungDown - kCollapse);
    return {0.0f, (1.0f - e) * std::cos(9.0f * e) * std::exp(-6.0f * e)};
  }
  return {};
}

BlackHole::BlackHole(std::int32_t width, std::int32_t height, float origin_x, float origin_y,
                     std::optional<std::vector<std::uint32_t>> capture, std::uint64_t seed,
                     std::int32_t workers)
    : capture_(std::move(capture)),
      rng_(seed),
      cx_(origin_x),
      cy_(origin_y),
      scale_(static_cast<float>(height) / 1080.0f),
      reach_(1.0f),
      width_(width),
      height_(height),
      workers_(workers) {
  assert(width >= 1 && height >= 1);
  assert(!capture_ ||
         capture_->size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  reach_ = farthest_corner(width, height, cx_, cy_);
  // NaN from an unusable origin would leave nothing reachable.
  if (!(reach_ >= 1.0f)) reach_ = 1.0f;

  const std::size_t n = capture_ ? 90 : 260;
  particles_.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto [r1, r2, r3, r4, r5, r6, r7] = rng_.next_f32s<7>();
    HoleParticle p;
    p.dist = reach_ * std::sqrt(0.15f + 0.85f * r1);
    p.angle = kTwoPi * r3;
    p.speed = 0.6f + 0.8f * r4;
    p.size = scale_ * (1.0f + 1.6f * r5);
    p.out_speed = 0.6f + 0.8f * r7;
    p.colour = r6 >= 0.5f ? hsv_to_rgb(0.55f + 0.3f * r2, 0.35f, 1.0f) : kWarmWhite;
    p.prev_dist = p.dist;
    particles_.push_back(p);
  }
}

namespace {

// The sky pass of one frame: the darkening, the stars and the hole's black.
class Sky {
 public:
  Sky(HoleState hole, float cx, float cy, std::int32_t width)
      : r_(hole.radius),
        darkness_(0.9f * std::pow(unit_clamp(hole.strength), 1.3f)),
        near2_((8.0f * r_) * (8.0f * r_)),
        // Away from the hole the cover is the darkness alone.
        far_alpha_(std::uint32_t{to_byte(darkness_ * 255.0f)} << 24),
        cx_(cx),
        cy_(cy),
        width_(width) {}

  // Four pixels at a time, each lane through the operations of the
  // one-pixel formula.
  void draw(Canvas rows, std::int32_t first_row) const {
    const auto width = static_cast<std::size_t>(width_);
    const std::vector<float> dx2 = squared_offsets(width_, cx_);
    std::vector<std::uint32_t> hashed(dx2.size());  // the star hash's column term
    for (std::size_t x = 0; x < hashed.size(); ++x) {
      hashed[x] = static_cast<std::uint32_t>(x) * 0x8DA6B343u;
    }
    const bool near_any = r_ > 0.0f;
    const __m128 rr = _mm_set1_ps(r_ * r_);
    const __m128 near2 = _mm_set1_ps(near2_);
    const __m128 r = _mm_set1_ps(r_);
    const __m128 two_r = _mm_set1_ps(2.0f * r_);
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 keep = _mm_set1_ps(1.0f - darkness_);
    const __m128 darkness = _mm_set1_ps(darkness_);
    const __m128i far_m = _mm_set1_epi32(saturating_int(darkness_ * 256.0f));
    const __m128i far_alpha = _mm_set1_epi32(static_cast<int>(far_alpha_));
    const __m128i far_clear = _mm_set1_epi32(darkness_ < 0.004f ? -1 : 0);
    const __m128i night = _mm_set1_epi32(static_cast<int>(kNightBlue));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaqueBlack));
    const __m128i star_bits = _mm_set1_epi32(0x1FF);
    const __m128i mix = _mm_set1_epi32(static_cast<int>(0x85EBCA6Bu));
    const __m128i zero = _mm_setzero_si128();
    for (std::int32_t y = first_row; y < first_row + rows.height; ++y) {
      std::uint32_t* row = rows.pixels.data() + static_cast<std::size_t>(y - first_row) * width;
      const float dy = static_cast<float>(y) + 0.5f - cy_;
      const __m128 dy2 = _mm_set1_ps(dy * dy);
      const __m128i row_hash =
          _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(y) * 0xD8163841u));
      for (std::size_t x = 0; x < width; x += 4) {
        const std::size_t count = std::min<std::size_t>(4, width - x);
        const __m128 d2 = _mm_loadu_ps(dx2.data() + x) + dy2;
        const __m128 hole = _mm_cmpgt_ps(rr, d2);
        const __m128 near =
            near_any ? _mm_andnot_ps(hole, _mm_cmplt_ps(d2, near2)) : _mm_setzero_ps();

        // The star hash.
        __m128i h = _mm_xor_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(hashed.data() + x)), row_hash);
        h = _mm_xor_si128(h, _mm_srli_epi32(h, 13));
        h = mul_low32(h, mix);
        const int stars = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(
            _mm_and_si128(_mm_xor_si128(h, _mm_srli_epi32(h, 16)), star_bits), zero)));
        __m128i colours = night;
        if (stars != 0) {
          alignas(16) std::uint32_t lit[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(lit), night);
          for (std::size_t k = 0; k < count; ++k) {
            if ((stars >> k & 1) != 0) lit[k] = star_colour(static_cast<std::int32_t>(x + k), y);
          }
          colours = _mm_load_si128(reinterpret_cast<const __m128i*>(lit));
        }

        __m128i m = far_m;
        __m128i alpha = far_alpha;
        __m128i clear = far_clear;
        const int near_lanes = _mm_movemask_ps(near);
        if (near_lanes != 0) {
          const __m128 e =
              _mm_and_ps(near, vmath::exp(_mm_xor_ps(sign, _mm_sqrt_ps(d2) - r) / two_r));
          __m128 w = e * 0.9f * keep + darkness;
          const __m128 one = _mm_set1_ps(1.0f);
          w = _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(one, w), one),
                        _mm_andnot_ps(_mm_cmplt_ps(one, w), w));
          // NaN draws nothing, as its cover and colour come out 0.
          w = _mm_and_ps(w, _mm_cmpord_ps(w, w));
          const __m128i n = _mm_castps_si128(near);
          const __m128i near_alpha =
              _mm_slli_epi32(_mm_cvttps_epi32(_mm_min_ps(w * 255.0f, _mm_set1_ps(255.0f))), 24);
          const __m128i near_clear = _mm_castps_si128(_mm_cmplt_ps(w, _mm_set1_ps(0.004f)));
          m = _mm_or_si128(_mm_and_si128(n, _mm_cvttps_epi32(w * 256.0f)), _mm_andnot_si128(n, m));
          alpha = _mm_or_si128(_mm_and_si128(n, near_alpha), _mm_andnot_si128(n, alpha));
          clear = _mm_or_si128(_mm_and_si128(n, near_clear), _mm_andnot_si128(n, clear));
        }
        const __m128i lit = _mm_andnot_si128(clear, _mm_or_si128(alpha, scale_colours(colours, m)));
        const __m128i black = _mm_castps_si128(hole);
        store_pixels(row + x,
                     _mm_or_si128(_mm_andnot_si128(black, lit), _mm_and_si128(black, opaque)),
                     count);
      }
    }
  }

 private:
  float r_;
  float darkness_;
  float near2_;
  std::uint32_t far_alpha_;
  float cx_;
  float cy_;
  std::int32_t width_;
};

}  // namespace

namespace {

// What one lens frame needs, copied into every band.
struct Lens {
  float r;
  float k;
  float cx;
  float cy;
  float reach;
  std::int32_t width;
  std::int32_t height;
};

struct GridCell {
  float x;
  float y;
  float brightness;
};

// Where the grid points (gx, gy) of one grid row, canvas pixels (4·gx, 4·gy),
// sample the picture from, and how bright: four points at a time in f32
// lanes, the formula's operations in its order.
void lens_cells(const Lens& lens, std::int32_t gy, std::span<GridCell> row) {
  const vmath::PowerBase base(std::max(1.0f - lens.k, 0.0005f));
  const bool shaded = lens.r > 0.0f && lens.k > 0.0f;
  const __m128 cx = _mm_set1_ps(lens.cx);
  const __m128 cy = _mm_set1_ps(lens.cy);
  const __m128 py = _mm_set1_ps(static_cast<float>(4 * gy) - lens.cy);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 ramp = _mm_setr_ps(0.0f, 4.0f, 8.0f, 12.0f);
  for (std::size_t gx = 0; gx < row.size(); gx += 4) {
    const __m128 px = (_mm_set1_ps(static_cast<float>(4 * gx)) + ramp) - cx;
    const __m128 rho = _mm_sqrt_ps(px * px + py * py);
    const __m128 minus_rho = _mm_xor_ps(rho, _mm_set1_ps(-0.0f));
    const __m128 u = vmath::pow_lanes(
        base, 2.0f * vmath::exp(minus_rho / _mm_set1_ps(0.35f * lens.reach)) + 1.0f);
    const __m128 phi =
        vmath::atan2(py, px) +
        _mm_set1_ps(5.0f * lens.k) * vmath::exp(minus_rho / _mm_set1_ps(0.45f * lens.reach));
    __m128 b = one;
    if (shaded) {
      const __m128 e = vmath::exp(_mm_xor_ps(_mm_max_ps(rho - lens.r, zero), _mm_set1_ps(-0.0f)) /
                                  _mm_set1_ps(1.4f * lens.r));
      b = _mm_min_ps(_mm_max_ps(one - 0.9f * e, zero), one);
    }
    const vmath::SinCos turn = vmath::sincos(phi);
    alignas(16) float xs[4];
    alignas(16) float ys[4];
    alignas(16) float bs[4];
    _mm_store_ps(xs, cx + turn.cos * rho / u);
    _mm_store_ps(ys, cy + turn.sin * rho / u);
    _mm_store_ps(bs, b);
    const std::size_t count = std::min<std::size_t>(4, row.size() - gx);
    for (std::size_t k = 0; k < count; ++k) row[gx + k] = {xs[k], ys[k], bs[k]};
  }
}

// The lens rows of one band. Each band works out the grid rows it reads
// itself (the row shared with the next band twice, to the same floats), so
// grid and picture lookups are one pass over the band's rows.
class LensBand {
 public:
  static constexpr std::size_t kStrip = 128;  // pixels, a multiple of 4

  LensBand(const Lens& lens, std::span<const std::uint32_t> picture)
      : lens_(lens),
        picture_(picture),
        columns_((lens.width - 1) / 4 + 2),
        padded_(padded_width(lens.width)),
        cells_(2 * static_cast<std::size_t>(columns_)),
        across_(6 * padded_),
        dx2_(squared_offsets(lens.width, lens.cx)) {}

  void draw(Canvas rows, std::int32_t first_row) {
    const std::int32_t end_row = first_row + rows.height;
    const auto width = static_cast<std::size_t>(lens_.width);
    std::int32_t cached = -1;
    for (std::int32_t y = first_row; y < end_row;) {
      grid_rows(y / 4, cached);
      cached = y / 4;
      // The rows of one grid row a strip of columns at a time: their picture
      // reads stay near each other.
      const std::int32_t stop = std::min(end_row, 4 * cached + 4);
      for (std::size_t x = 0; x < width; x += kStrip) {
        for (std::int32_t row = y; row < stop; ++row) {
          draw_row(rows.pixels.data() + static_cast<std::size_t>(row - first_row) * width, row, x,
                   std::min(x + kStrip, width));
        }
      }
      y = stop;
    }
  }

 private:
  // Grid rows gy and gy + 1 into the cells, reusing row gy when it was the
  // lower row before, then their blend across each pixel column: the four
  // pixel rows of a grid row share it and only blend down.
  void grid_rows(std::int32_t gy, std::int32_t before) {
    const auto columns = static_cast<std::size_t>(columns_);
    GridCell* upper = cells_.data();
    GridCell* lower = upper + columns;
    if (before >= 0 && gy == before + 1) {
      std::copy(lower, lower + columns, upper);
    } else {
      lens_cells(lens_, gy, {upper, columns});
    }
    lens_cells(lens_, gy + 1, {lower, columns});

    const __m128 fx = _mm_setr_ps(0.0f, 0.25f, 0.5f, 0.75f);
    float* const out = across_.data();
    for (std::size_t x = 0; x < padded_; x += 4) {
      // The spare grid column keeps column x / 4 + 1 inside.
      const std::size_t c = x / 4;
      assert(c + 1 < columns);
      const auto across = [&](std::size_t slot, float a, float b, float c0, float d) {
        const __m128 up = _mm_set1_ps(a) + (_mm_set1_ps(b) - _mm_set1_ps(a)) * fx;
        const __m128 low = _mm_set1_ps(c0) + (_mm_set1_ps(d) - _mm_set1_ps(c0)) * fx;
        _mm_storeu_ps(out + slot * padded_ + x, up);
        _mm_storeu_ps(out + (slot + 3) * padded_ + x, low - up);
      };
      across(0, upper[c].x, upper[c + 1].x, lower[c].x, lower[c + 1].x);
      across(1, upper[c].y, upper[c + 1].y, lower[c].y, lower[c + 1].y);
      across(2, upper[c].brightness, upper[c + 1].brightness, lower[c].brightness,
             lower[c + 1].brightness);
    }
  }

  // Four pixels at a time, each lane through the operations of the one-pixel
  // formula, so the bytes are the same. The swirl scatters the picture reads,
  // so the strip's source positions come first with each read asked of
  // memory ahead, and the reads after, when most have arrived.
  void draw_row(std::uint32_t* row, std::int32_t y, std::size_t from, std::size_t to) const {
    const float dy = static_cast<float>(y) + 0.5f - lens_.cy;
    const __m128 dy2 = _mm_set1_ps(dy * dy);
    const __m128 rr = _mm_set1_ps(lens_.r * lens_.r);
    const __m128 fy = _mm_set1_ps(static_cast<float>(y % 4) * 0.25f);
    const __m128 opaque_from = _mm_set1_ps(0.999f);
    const __m128i width = _mm_set1_epi32(lens_.width);
    const __m128i height = _mm_set1_epi32(lens_.height);
    const __m128i below_zero = _mm_set1_epi32(-1);
    const __m128i undimmed = _mm_set1_epi32(256);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaqueBlack));
    const float* const in = across_.data();
    const auto w = static_cast<std::size_t>(lens_.width);
    assert(to - from <= kStrip);

    struct Group {
      __m128i index;  // into the picture, 0 where not read
      __m128i m;      // the brightness scale
      __m128i hole;   // all ones inside the hole
      int read;       // lane bits: inside the picture
    };
    std::array<Group, kStrip / 4> groups;
    for (std::size_t x = from, g = 0; x < to; x += 4, ++g) {
      const auto lanes = [&](std::size_t slot) {
        return _mm_loadu_ps(in + slot * padded_ + x) +
               _mm_loadu_ps(in + (slot + 3) * padded_ + x) * fy;
      };
      const __m128i hole = _mm_castps_si128(_mm_cmpgt_ps(rr, _mm_loadu_ps(dx2_.data() + x) + dy2));
      // Truncation toward zero as saturating_int: NaN is 0, and a value past
      // the int range lands outside the picture either way.
      const auto truncated = [](__m128 v) {
        return _mm_cvttps_epi32(_mm_and_ps(v, _mm_cmpord_ps(v, v)));
      };
      const __m128i sx = truncated(lanes(0));
      const __m128i sy = truncated(lanes(1));
      const __m128 b = lanes(2);
      const __m128i inside = _mm_and_si128(
          _mm_and_si128(_mm_cmpgt_epi32(sx, below_zero), _mm_cmpgt_epi32(width, sx)),
          _mm_and_si128(_mm_cmpgt_epi32(sy, below_zero), _mm_cmpgt_epi32(height, sy)));
      const __m128i dimmed = _mm_castps_si128(_mm_cmplt_ps(b, opaque_from));
      Group& group = groups[g];
      group.m = _mm_or_si128(
          _mm_and_si128(dimmed, _mm_cvttps_epi32(_mm_max_ps(b, _mm_setzero_ps()) * 256.0f)),
          _mm_andnot_si128(dimmed, undimmed));
      group.index = _mm_and_si128(inside, _mm_add_epi32(mul_low32(sy, width), sx));
      group.hole = hole;
      group.read = _mm_movemask_ps(_mm_castsi128_ps(_mm_andnot_si128(hole, inside)));
      alignas(16) std::uint32_t index[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(index), group.index);
      for (const std::uint32_t i : index) _mm_prefetch(picture_.data() + i, _MM_HINT_T0);
    }

    for (std::size_t x = from, g = 0; x < to; x += 4, ++g) {
      const Group& group = groups[g];
      alignas(16) std::uint32_t index[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(index), group.index);
      const int black = _mm_movemask_ps(_mm_castsi128_ps(group.hole));
      const std::size_t count = std::min<std::size_t>(4, w - x);
      const auto colour_of = [&](std::size_t k) -> std::uint32_t {
        if (k >= count || (black >> k & 1) != 0) return 0;
        return (group.read >> k & 1) != 0 ? picture_[index[k]]
                                          : star_colour(static_cast<std::int32_t>(x + k), y);
      };
      // Made in registers: four narrow stores read back as one would stall.
      const __m128i gathered =
          _mm_setr_epi32(static_cast<int>(colour_of(0)), static_cast<int>(colour_of(1)),
                         static_cast<int>(colour_of(2)), static_cast<int>(colour_of(3)));
      // m = 256 where not dimmed.
      const __m128i lit = _mm_or_si128(scale_colours(gathered, group.m), opaque);
      store_pixels(
          row + x,
          _mm_or_si128(_mm_andnot_si128(group.hole, lit), _mm_and_si128(group.hole, opaque)),
          count);
    }
  }

  Lens lens_;
  std::span<const std::uint32_t> picture_;
  std::int32_t columns_;
  std::size_t padded_;
  std::vector<GridCell> cells_;  // grid rows gy and gy + 1
  std::vector<float> across_;    // per pixel column: upper x, y, b, then lower − upper
  std::vector<float> dx2_;       // per pixel column: (x + 0.5 − cx)²
};

}  // namespace

void BlackHole::step_particles(HoleState hole, float t, float dt) {
  const float s = scale_;
  streaks_.clear();
  if (t >= kParticlesGone) {
    for (HoleParticle& p : particles_) {
      p.prev_dist = p.dist;
      p.prev_angle = p.angle;
    }
    return;
  }
  const bool inflow = t < kCollapse;
  const float k = hole.strength;
  const float fade = inflow ? std::min(t / 0.3f, 1.0f) : 1.0f - (t - kCollapse);
  for (HoleParticle& p : particles_) {
    p.prev_dist = p.dist;
    p.prev_angle = p.angle;
    if (inflow) {
      const float pull = (0.4f + 0.6f * std::min(reach_ / (40.0f * s + p.dist), 4.0f)) *
                         (1.6f * k + 0.25f) * reach_ * 0.55f * p.speed * dt;
      p.dist = std::max(p.dist - pull, 0.0f);
      p.angle += p.speed * dt * (900.0f * s / (p.dist + 60.0f * s) + 1.2f);
    } else {
      p.dist += p.out_speed * 1.8f * reach_ * dt;
      p.angle -= p.speed * dt * 0.8f;
    }
  }
  for (const HoleParticle& p : particles_) {
    if (inflow && p.dist <= 1.05f * hole.radius) continue;
    streaks_.push_back({cx_ + std::cos(p.prev_angle) * p.prev_dist,
                        cy_ + std::sin(p.prev_angle) * p.prev_dist,
                        cx_ + std::cos(p.angle) * p.dist, cy_ + std::sin(p.angle) * p.dist, p.size,
                        p.colour, fade * 0.85f});
  }
}

void BlackHole::draw_streaks(Canvas rows, std::optional<Band> band) const {
  for (const DiscStroke& k : streaks_) {
    if (band) {
      stroke_discs(rows, k.x0, k.y0, k.x1, k.y1, k.radius, k.colour, k.alpha, Blend::kAdd, *band);
    } else {
      stroke_discs(rows, k.x0, k.y0, k.x1, k.y1, k.radius, k.colour, k.alpha, Blend::kAdd);
    }
  }
}

namespace {

// Whether a shape centred at height cy, drawn into a band of rows as a canvas
// of its own (the centre moved up by the band's first row), gives the pixels
// the whole-canvas drawing gives those rows: when the move rounds nothing,
// every offset from a pixel centre is the same float.
bool moves_exactly(float cy) {
  return std::floor(cy) == cy && std::abs(cy) <= 0x1p23f;
}

}  // namespace

void BlackHole::draw_horizon(Canvas rows, float cy, HoleState hole, float t) const {
  const float r = hole.radius;
  if (!(r > 0.0f)) return;
  const float g1 = std::min(t / kOpened, 1.0f);
  add_glow(rows, cx_, cy, 3.2f * r, kGlow, 0.35f * g1);
  add_ring(rows, cx_, cy, 1.18f * r, 7.0f * scale_, kInnerRing, 0.9f * g1);
  add_ring(rows, cx_, cy, 1.5f * r, 16.0f * scale_, kOuterRing, 0.25f * g1);
  fill_disc(rows, cx_, cy, r, kBlack, 1.0f, Blend::kOver);
}

Result<bool> BlackHole::render(Canvas canvas, float t, float dt) {
  const HoleState hole = hole_at(t, scale_);
  // The hole's shapes join the bands' passes where that keeps the bytes;
  // otherwise this thread draws them whole.
  const bool shapes_on_bands = moves_exactly(cy_);
  const Lens lens{hole.radius, hole.strength, cx_, cy_, reach_, width_, height_};
  const Sky sky(hole, cx_, cy_, width_);
  step_particles(hole, t, dt);
  if (auto drawn = pass_result(for_each_canvas_band(
          canvas,
          [&](Canvas rows, std::int32_t first_row) {
            if (capture_) {
              LensBand(lens, *capture_).draw(rows, first_row);
            } else {
              sky.draw(rows, first_row);
            }
            if (shapes_on_bands) {
              draw_horizon(rows, cy_ - static_cast<float>(first_row), hole, t);
              draw_streaks(rows, Band{first_row, first_row + rows.height, first_row});
            }
          },
          workers()));
      !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }
  if (!shapes_on_bands) {
    draw_horizon(canvas, cy_, hole, t);
    draw_streaks(canvas, std::nullopt);
  }

  const float flash = 1.0f - std::abs(t - kCollapse) / 0.12f;
  if (flash > 0.0f) {
    const float radius = 40.0f * scale_ + 0.5f * reach_ * flash;
    const float a = std::min(0.5f * flash, 1.0f);
    const std::uint8_t v = to_byte(255.0f * a);
    const ChannelAdd lift{.b = v, .g = to_byte(245.0f * a), .r = v, .a = v};
    if (!shapes_on_bands) add_glow(canvas, cx_, cy_, radius, kWhite, flash);
    if (auto lit = pass_result(for_each_canvas_band(
            canvas,
            [&](Canvas rows, std::int32_t first_row) {
              if (shapes_on_bands) {
                add_glow(rows, cx_, cy_ - static_cast<float>(first_row), radius, kWhite, flash);
              }
              add_to_channels(rows, lift);
            },
            workers()));
        !lit) {
      return std::unexpected(std::move(lit.error()));
    }
  }

  if (t > kRungDown) {
    if (auto faded = scale_channels_on_bands(canvas, fade_factor(t, kRungDown, kEnd), workers());
        !faded) {
      return std::unexpected(std::move(faded.error()));
    }
  }
  return t < kEnd;
}

}  // namespace tw::fx
