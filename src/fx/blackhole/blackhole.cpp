#include "fx/blackhole/blackhole.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "fx/bands/bands.h"
#include "fx/canvas/draw.h"
#include "fx/colour/colour.h"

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

// (channel × ⌊k × 256⌋) >> 8 for each colour byte of 0x00RRGGBB, with k in
// [0, 1].
inline std::uint32_t dim(std::uint32_t rgb, float k) {
  const auto m = static_cast<std::uint32_t>(saturating_int(k * 256.0f));
  return ((rgb >> 16 & 0xFF) * m >> 8) << 16 | ((rgb >> 8 & 0xFF) * m >> 8) << 8 |
         ((rgb & 0xFF) * m >> 8);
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
      grid_width_(width / 4 + 2),
      grid_height_(height / 4 + 2),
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
  if (capture_) {
    grid_.resize(static_cast<std::size_t>(grid_width_) * static_cast<std::size_t>(grid_height_),
                 {0, 0, 1});
  }
}

Result<void> BlackHole::sky_pass(Canvas canvas, HoleState hole) const {
  const float r = hole.radius;
  const float darkness = 0.9f * std::pow(unit_clamp(hole.strength), 1.3f);
  const float near2 = (8.0f * r) * (8.0f * r);
  // Away from the hole the cover is the darkness alone: one word for every
  // pixel without a star.
  const std::uint32_t far_alpha = std::uint32_t{to_byte(darkness * 255.0f)} << 24;
  const std::uint32_t far_night = darkness < 0.004f ? 0 : far_alpha | dim(kNightBlue, darkness);
  const std::int32_t width = width_;
  const float cx = cx_;
  const float cy = cy_;
  return pass_result(for_each_band(
      canvas.pixels, width, height_,
      [&](BandSlice<std::uint32_t> band) {
        for (std::int32_t y = band.first_row; y < band.end_row; ++y) {
          std::uint32_t* row =
              band.elements.data() + static_cast<std::size_t>(y - band.first_row) * width;
          const float dy = static_cast<float>(y) + 0.5f - cy;
          for (std::int32_t x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float d2 = dx * dx + dy * dy;
            if (r * r > d2) {
              row[x] = kOpaqueBlack;
              continue;
            }
            if (!(r > 0.0f && d2 < near2)) {
              const std::uint32_t star = star_colour(x, y);
              row[x] = star == kNightBlue || darkness < 0.004f ? far_night
                                                               : far_alpha | dim(star, darkness);
              continue;
            }
            const float w = std::min(
                std::exp(-(std::sqrt(d2) - r) / (2.0f * r)) * 0.9f * (1.0f - darkness) + darkness,
                1.0f);
            if (w < 0.004f) {
              row[x] = 0;
              continue;
            }
            row[x] = std::uint32_t{to_byte(w * 255.0f)} << 24 | dim(star_colour(x, y), w);
          }
        }
      },
      workers()));
}

Result<void> BlackHole::lens_passes(Canvas canvas, HoleState hole) {
  const float r = hole.radius;
  const float k = hole.strength;
  const float cx = cx_;
  const float cy = cy_;
  const float reach = reach_;
  const std::int32_t gw = grid_width_;
  auto grid = for_each_band(
      std::span(grid_), gw, grid_height_,
      [&](BandSlice<GridCell> band) {
        for (std::size_t i = 0; i < band.elements.size(); ++i) {
          const auto gx = static_cast<std::int32_t>(i % static_cast<std::size_t>(gw));
          const auto gy =
              band.first_row + static_cast<std::int32_t>(i / static_cast<std::size_t>(gw));
          const float px = static_cast<float>(4 * gx) - cx;
          const float py = static_cast<float>(4 * gy) - cy;
          const float rho = std::sqrt(px * px + py * py);
          const float u =
              std::pow(std::max(1.0f - k, 0.0005f), 2.0f * std::exp(-rho / (0.35f * reach)) + 1.0f);
          const float phi = std::atan2(py, px) + 5.0f * k * std::exp(-rho / (0.45f * reach));
          float b = 1.0f;
          if (r > 0.0f && k > 0.0f) {
            b = std::clamp(1.0f - 0.9f * std::exp(-std::max(rho - r, 0.0f) / (1.4f * r)), 0.0f,
                           1.0f);
          }
          band.elements[i] = {cx + std::cos(phi) * rho / u, cy + std::sin(phi) * rho / u, b};
        }
      },
      workers());
  if (!grid) return pass_result(std::move(grid));

  const std::span<const GridCell> cells = grid_;
  const std::span<const std::uint32_t> picture = *capture_;
  const std::int32_t width = width_;
  const std::int32_t height = height_;
  return pass_result(for_each_band(
      canvas.pixels, width, height,
      [&](BandSlice<std::uint32_t> band) {
        // The four rows of a grid row share each column's blend across
        // (`upper`, `lower`): it is made once per grid row, and each row
        // only blends down, the same operations in the same order.
        const auto w = static_cast<std::size_t>(width);
        std::vector<float> upper(3 * w);
        std::vector<float> towards(3 * w);  // lower − upper
        std::int32_t cached = -1;
        for (std::int32_t y = band.first_row; y < band.end_row; ++y) {
          std::uint32_t* row =
              band.elements.data() + static_cast<std::size_t>(y - band.first_row) * width;
          const float dy = static_cast<float>(y) + 0.5f - cy;
          const float fy = static_cast<float>(y % 4) * 0.25f;
          if (y / 4 != cached) {
            cached = y / 4;
            const std::size_t top = static_cast<std::size_t>(gw) * static_cast<std::size_t>(cached);
            for (std::int32_t x = 0; x < width; ++x) {
              // The grid's spare column and row keep all four cells inside.
              const std::size_t i = top + static_cast<std::size_t>(x / 4);
              assert(i + static_cast<std::size_t>(gw) + 1 < cells.size());
              const GridCell& c00 = cells[i];
              const GridCell& c01 = cells[i + 1];
              const GridCell& c10 = cells[i + static_cast<std::size_t>(gw)];
              const GridCell& c11 = cells[i + static_cast<std::size_t>(gw) + 1];
              const float fx = static_cast<float>(x % 4) * 0.25f;
              const auto across = [&](std::size_t slot, float a, float b, float c, float d) {
                const float up = a + (b - a) * fx;
                const float low = c + (d - c) * fx;
                upper[slot] = up;
                towards[slot] = low - up;
              };
              const auto xi = static_cast<std::size_t>(x);
              across(xi, c00.x, c01.x, c10.x, c11.x);
              across(w + xi, c00.y, c01.y, c10.y, c11.y);
              across(2 * w + xi, c00.brightness, c01.brightness, c10.brightness, c11.brightness);
            }
          }
          const float* ux = upper.data();
          const float* uy = ux + w;
          const float* ub = uy + w;
          const float* tx = towards.data();
          const float* ty = tx + w;
          const float* tb = ty + w;
          for (std::int32_t x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            if (r * r > dx * dx + dy * dy) {
              row[x] = kOpaqueBlack;
              continue;
            }
            const std::int32_t sx = saturating_int(ux[x] + tx[x] * fy);
            const std::int32_t sy = saturating_int(uy[x] + ty[x] * fy);
            const float b = ub[x] + tb[x] * fy;
            std::uint32_t rgb = sx >= 0 && sx < width && sy >= 0 && sy < height
                                    ? picture[static_cast<std::size_t>(sy) * width + sx] & 0xFFFFFFu
                                    : star_colour(x, y);
            if (b < 0.999f) rgb = dim(rgb, std::max(b, 0.0f));
            row[x] = kOpaqueBlack | rgb;
          }
        }
      },
      workers()));
}

void BlackHole::step_particles(Canvas canvas, HoleState hole, float t, float dt) {
  const float s = scale_;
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
    stroke_discs(canvas, cx_ + std::cos(p.prev_angle) * p.prev_dist,
                 cy_ + std::sin(p.prev_angle) * p.prev_dist, cx_ + std::cos(p.angle) * p.dist,
                 cy_ + std::sin(p.angle) * p.dist, p.size, p.colour, fade * 0.85f, Blend::kAdd);
  }
}

Result<bool> BlackHole::render(Canvas canvas, float t, float dt) {
  const HoleState hole = hole_at(t, scale_);
  const float r = hole.radius;
  if (auto drawn = capture_ ? lens_passes(canvas, hole) : sky_pass(canvas, hole); !drawn) {
    return std::unexpected(std::move(drawn.error()));
  }

  if (r > 0.0f) {
    const float g1 = std::min(t / kOpened, 1.0f);
    add_glow(canvas, cx_, cy_, 3.2f * r, kGlow, 0.35f * g1);
    add_ring(canvas, cx_, cy_, 1.18f * r, 7.0f * scale_, kInnerRing, 0.9f * g1);
    add_ring(canvas, cx_, cy_, 1.5f * r, 16.0f * scale_, kOuterRing, 0.25f * g1);
    fill_disc(canvas, cx_, cy_, r, kBlack, 1.0f, Blend::kOver);
  }

  step_particles(canvas, hole, t, dt);

  const float flash = 1.0f - std::abs(t - kCollapse) / 0.12f;
  if (flash > 0.0f) {
    add_glow(canvas, cx_, cy_, 40.0f * scale_ + 0.5f * reach_ * flash, kWhite, flash);
    const float a = std::min(0.5f * flash, 1.0f);
    const std::uint8_t v = to_byte(255.0f * a);
    if (auto lit = add_to_channels_on_bands(
            canvas, {.b = v, .g = to_byte(245.0f * a), .r = v, .a = v}, workers());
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
