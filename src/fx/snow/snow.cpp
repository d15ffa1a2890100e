/*
 * Simulates and draws the flakes: each render clears the canvas, adds flakes, moves them, erases
 * those out of bounds and draws the rest under one fade. Positions, the fractional spawn count and
 * the generator's state carry over from call to call, so a frame depends on those before it.
 */
#include "fx/snow/snow.h"

#include <algorithm>
#include <cmath>

#include "core/base/clock/clock.h"
#include "fx/canvas/draw.h"

namespace tw::fx {
namespace {

constexpr float kFillBefore = 0.1f;
constexpr float kInflowEnd = 7.0f;
constexpr float kFadeStart = 9.2f;
constexpr float kEnd = 10.0f;

constexpr Rgb kHalo{220, 235, 255};
constexpr Rgb kNear{250, 252, 255};
constexpr Rgb kFar{240, 246, 255};

}  // namespace

Snow::Snow(std::int32_t width, std::int32_t height)
    : Snow(width, height, clock_seed(real_clock())) {}

Snow::Snow(std::int32_t width, std::int32_t height, std::uint64_t seed)
    : rng_(seed),
      scale_(static_cast<float>(height) / 1080.0f),
      width_(static_cast<float>(width)),
      height_(static_cast<float>(height)) {}

void Snow::spawn(bool from_top) {
  const float s = scale_;
  Flake f;
  // The power favours small depths, so far flakes outnumber near ones: a draw of 0.5 gives about
  // 0.33.
  f.depth = std::pow(rng_.next_f32(), 1.6f);
  if (from_top) {
    f.y = -10.0f * s - rng_.next_f32() * 40.0f * s;
  } else {
    f.y = rng_.range(-0.1f, 0.6f) * height_;
  }
  f.x = rng_.range(-0.05f, 1.05f) * width_;
  f.phase = rng_.range(0, kTwoPi);
  f.phase_speed = rng_.range(0.6f, 1.6f);
  flakes_.push_back(f);
  ++spawned_;
}

Result<bool> Snow::render(Canvas canvas, float t, float dt) {
  const float s = scale_;
  clear(canvas);

  if (t < kFillBefore && flakes_.empty()) {
    const std::int32_t fill = saturating_int(width_ * 60.0f / height_);
    for (std::int32_t i = 0; i < fill; ++i) spawn(false);
  }
  if (t < kInflowEnd) {
    // The rate climbs for 1.5 s, holds at 70 flakes a second per unit of aspect ratio, then falls
    // from 5.5 s to nothing at 7 s. At 16:9 a full-rate frame of 1/60 s adds about 2.07: two
    // flakes spawn and 0.07 waits.
    spawn_acc_ += (width_ / height_) * 70.0f * dt * (1.0f - std::max(0.0f, (t - 5.5f) / 1.5f)) *
                  std::min(t / 1.5f, 1.0f);
    while (spawn_acc_ >= 1.0f) {
      spawn_acc_ -= 1.0f;
      spawn(true);
    }
  }

  const float wind = std::sin(0.5f * t) * 14.0f * s + 18.0f * s;
  constexpr float kFade = kEnd - kFadeStart;
  const float fade = t < kFadeStart ? std::min(t / 0.6f, 1.0f) : 1.0f - (t - kFadeStart) / kFade;

  for (Flake& f : flakes_) {
    f.phase += f.phase_speed * dt;
    f.x += ((f.depth * 30.0f + 12.0f) * std::sin(f.phase) * s + (f.depth + 0.4f) * wind) * dt;
    f.y += (f.depth * 110.0f + 35.0f) * s * dt;
  }
  std::erase_if(flakes_, [&](const Flake& f) {
    // As a negated in-bounds test this also erases a flake whose position is NaN. The top is not
    // tested, because new flakes start above it.
    return !(f.y < height_ + 20.0f * s && -40.0f * s < f.x && f.x < width_ + 40.0f * s);
  });

  const float size_scale = std::max(s, 0.6f);
  for (const Flake& f : flakes_) {
    const float r = (f.depth * 3.6f + 1.1f) * size_scale;
    const float a = (f.depth * 0.55f + 0.45f) * fade;
    if (f.depth > 0.65f) {
      add_glow(canvas, f.x, f.y, 3.0f * r, kHalo, 0.25f * a);
      fill_disc(canvas, f.x, f.y, r, kNear, a, Blend::kOver);
    } else {
      fill_disc(canvas, f.x, f.y, r, kFar, 0.85f * a, Blend::kOver);
    }
  }
  return t < kEnd && (t < kInflowEnd || !flakes_.empty());
}

}  // namespace tw::fx
