#include "fx/meteors/meteors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "fx/canvas/draw.h"
#include "fx/rng/rng.h"

namespace tw::fx {
namespace {

constexpr int kMeteors = 9;
constexpr int kTailPieces = 22;
constexpr float kFadeStart = 4.1f;
constexpr float kEnd = 4.8f;

constexpr Rgb kBlue{200, 230, 255};
constexpr Rgb kWarm{255, 250, 235};
constexpr Rgb kStar{230, 236, 255};
constexpr Rgb kWhite{255, 255, 255};

}  // namespace

Meteors::Meteors(std::int32_t width, std::int32_t height, std::uint64_t seed)
    : scale_(static_cast<float>(height) / 1080.0f) {
  Rng rng(seed);
  const float s = scale_;
  const float wf = std::max(s, 0.7f);
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);

  meteors_.reserve(kMeteors);
  for (int i = 0; i < kMeteors; ++i) {
    Meteor m;
    const float heading = rng.range(0.7f, 0.78f) * kPi;
    m.delay = static_cast<float>(i) / 9.0f * 3.0f + 0.35f;
    m.delay += rng.range(-0.12f, 0.12f);
    m.x0 = rng.range(0.25f, 1.25f) * w;
    m.y0 = rng.range(-0.12f, 0.25f) * h;
    m.speed = rng.range(1300, 2100) * s;
    m.tail_len = rng.range(220, 420) * s;
    m.life = rng.range(0.55f, 0.85f);
    m.width = rng.range(1.3f, 2.4f) * wf;
    m.colour = rng.chance(0.3f) ? kBlue : kWarm;
    m.dir_x = std::cos(heading);
    m.dir_y = std::sin(heading);
    meteors_.push_back(m);
  }

  const std::int32_t star_count = std::max(0, saturating_int(w * 140.0f / h));
  stars_.reserve(static_cast<std::size_t>(star_count));
  for (std::int32_t i = 0; i < star_count; ++i) {
    Star star;
    star.x = rng.next_f32() * w;
    star.y = std::pow(rng.next_f32(), 1.5f) * h * 0.75f;
    star.size = rng.range(0.6f, 1.6f) * wf;
    star.phase = rng.range(0, 6.3f);
    star.speed = rng.range(2, 6);
    stars_.push_back(star);
  }

  shade_.resize(static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    shade_[static_cast<std::size_t>(y)] = 0.62f - (static_cast<float>(y) / h) * 0.4f;
  }
}

Result<bool> Meteors::render(Canvas canvas, float t, float) {
  constexpr float kFade = kEnd - kFadeStart;
  float k = 1.0f;
  if (t < 0.5f) {
    k = 2.0f * t;
  } else if (t > kFadeStart) {
    k = std::max(0.0f, 1.0f - (t - kFadeStart) / kFade);
  }

  // A canvas taller than the one this was made for keeps its extra rows clear.
  const auto width = static_cast<std::size_t>(canvas.width);
  for (std::int32_t y = 0; y < canvas.height; ++y) {
    const auto row = static_cast<std::size_t>(y);
    const float a = row < shade_.size() ? shade_[row] * k : 0.0f;
    const std::uint32_t sky = std::uint32_t{to_byte(255.0f * a)} << 24 |
                              std::uint32_t{to_byte(6.0f * a)} << 16 |
                              std::uint32_t{to_byte(10.0f * a)} << 8 | to_byte(30.0f * a);
    std::fill_n(canvas.pixels.begin() + static_cast<std::ptrdiff_t>(row * width), width, sky);
  }

  for (const Star& star : stars_) {
    fill_disc(canvas, star.x, star.y, star.size, kStar,
              (std::sin(star.speed * t + star.phase) * 0.45f + 0.55f) * k, Blend::kAdd);
  }

  for (const Meteor& m : meteors_) {
    const float age = t - m.delay;
    if (!(age >= 0.0f && age <= m.life)) continue;
    const float hx = m.x0 + m.dir_x * m.speed * age;
    const float hy = m.y0 + m.dir_y * m.speed * age;
    const float u = age / m.life;
    const float fade = (1.0f - std::max(0.0f, (u - 0.7f) / 0.3f)) * std::min(u / 0.15f, 1.0f);
    const float tail = (0.4f + 0.6f * std::min(u / 0.3f, 1.0f)) * m.tail_len;
    for (int i = 0; i < kTailPieces; ++i) {
      const float f0 = static_cast<float>(i) / kTailPieces;
      const float f1 = static_cast<float>(i + 1) / kTailPieces;
      const float r = (1.0f - 0.7f * f0) * m.width;
      stroke_discs(canvas, hx - m.dir_x * tail * f0, hy - m.dir_y * tail * f0,
                   hx - m.dir_x * tail * f1, hy - m.dir_y * tail * f1, r, m.colour,
                   (1.0f - f0) * (1.0f - f0) * 0.9f * fade, Blend::kAdd);
    }
    add_glow(canvas, hx, hy, 16.0f * scale_, m.colour, 0.9f * fade);
    fill_disc(canvas, hx, hy, 1.3f * m.width, kWhite, fade, Blend::kAdd);
  }
  return t < kEnd;
}

}  // namespace tw::fx
