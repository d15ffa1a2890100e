#include "fx/fireworks/fireworks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/clock/clock.h"
#include "fx/canvas/draw.h"

namespace tw::fx {
namespace {

constexpr std::size_t kRoom = 1500;
constexpr std::array<float, 6> kLaunchTimes = {0.0f, 0.28f, 0.55f, 0.85f, 1.15f, 1.35f};
constexpr std::array<float, 7> kHues = {0.08f, 0.0f, 0.55f, 0.92f, 0.33f, 0.75f, 0.14f};
constexpr float kFlashLife = 0.35f;

constexpr Rgb kTrail{255, 190, 110};
constexpr Rgb kRocketGlow{255, 220, 170};
constexpr Rgb kRocketCore{255, 245, 225};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGold{255, 214, 120};

// `c` moved towards white by `k`.
Rgb whiten(Rgb c, float k) {
  return {c.r + (255.0f - c.r) * k, c.g + (255.0f - c.g) * k, c.b + (255.0f - c.b) * k};
}

}  // namespace

bool step_spark(Spark& spark, float dt, float drag, float scale, float t, Canvas canvas) {
  spark.life -= dt;
  if (spark.life <= 0.0f) return false;
  spark.prev_x = spark.x;
  spark.prev_y = spark.y;
  spark.vx *= drag;
  spark.vy = spark.vy * drag + 230.0f * scale * dt;
  spark.x += spark.vx * dt;
  spark.y += spark.vy * dt;
  const float k = spark.life / spark.max_life;
  float g = std::pow(k, 1.2f);
  if (k < 0.45f && spark.phase > 0.0f) g *= 0.55f + 0.45f * std::sin(spark.phase + 38.0f * t);
  if (g > 0.02f) {
    stroke_discs(canvas, spark.prev_x, spark.prev_y, spark.x, spark.y, 0.9f * spark.size,
                 spark.colour, 0.5f * g, Blend::kAdd);
    add_glow(canvas, spark.x, spark.y, 4.5f * spark.size, spark.colour, 0.22f * g);
    fill_disc(canvas, spark.x, spark.y, spark.size, whiten(spark.colour, 0.35f * k), g,
              Blend::kAdd);
  }
  return true;
}

Fireworks::Fireworks(std::int32_t width, std::int32_t height)
    : Fireworks(width, height, clock_seed(real_clock())) {}

Fireworks::Fireworks(std::int32_t width, std::int32_t height, std::uint64_t seed)
    : rng_(seed),
      scale_(static_cast<float>(height) / 1080.0f),
      height_(static_cast<float>(height)) {
  sparks_.reserve(kRoom);
  flashes_.reserve(kLaunchTimes.size());
  bursts_.reserve(kLaunchTimes.size());
  const auto w = static_cast<float>(width);
  for (std::size_t i = 0; i < kLaunchTimes.size(); ++i) {
    Rocket r;
    r.launch_time = kLaunchTimes[i];
    r.x = rng_.range(0.15f, 0.85f) * w;
    r.hue = kHues[(i + static_cast<std::size_t>(7.0f * rng_.next_f32())) % kHues.size()];
    r.kind = static_cast<std::uint8_t>(std::min(3.0f * rng_.next_f32(), 255.0f));
    r.y = height_ + 10.0f;
    rockets_.push_back(r);
  }
}

void Fireworks::burst(const Burst& b, float t) {
  const float s = scale_;
  const std::int32_t n = 110 + static_cast<std::int32_t>(50.0f * rng_.next_f32());
  const Rgb primary = hsv_to_rgb(b.hue, 0.85f, 1.0f);
  const Rgb secondary = hsv_to_rgb(b.hue + 0.12f, 0.7f, 1.0f);
  for (std::int32_t j = 0; j < n; ++j) {
    const float angle =
        kTwoPi * static_cast<float>(j) / static_cast<float>(n) + rng_.range(-0.05f, 0.05f);
    const float r2 = rng_.next_f32();
    bool gold = false;
    float speed = 0;
    if (b.kind == 1) {
      speed = 410.0f + 30.0f * r2;
    } else if (b.kind == 2 && j % 2 == 0) {
      speed = 150.0f + 80.0f * r2;
      gold = true;
    } else {
      speed = 470.0f * std::sqrt(r2);
    }
    Rgb colour = kGold;
    if (!gold) {
      if (rng_.chance(0.12f)) {
        colour = kWhite;
      } else {
        colour = rng_.next_f32() >= 0.3f ? primary : secondary;
      }
    }
    Spark spark;
    spark.life = rng_.range(1.2f, 1.9f);
    spark.max_life = spark.life;
    spark.size = rng_.range(1.6f, 2.4f) * s;
    spark.phase = 10.0f * rng_.next_f32();
    spark.x = spark.prev_x = b.x;
    spark.y = spark.prev_y = b.y;
    spark.vx = speed * s * std::cos(angle);
    spark.vy = speed * s * std::sin(angle);
    spark.colour = colour;
    sparks_.push_back(spark);
  }
  flashes_.push_back({b.x, b.y, t, whiten(primary, 0.5f)});
}

Result<bool> Fireworks::render(Canvas canvas, float t, float dt) {
  const float s = scale_;
  clear(canvas);

  bursts_.clear();
  for (std::size_t i = 0; i < rockets_.size(); ++i) {
    Rocket& r = rockets_[i];
    if (r.burst || t < r.launch_time) continue;
    if (!r.launched) {
      r.launched = true;
      const float apex = rng_.range(0.16f, 0.42f) * height_;
      r.vy = -std::sqrt((r.y - apex) * 1240.0f * s);
    }
    const float x = r.x + 1.5f * std::sin(static_cast<float>(i) + 13.0f * t) * s;
    const float y = r.y + r.vy * dt;
    r.y = y;
    r.vy += 620.0f * s * dt;
    for (int k = 0; k < 2; ++k) {
      Spark trail;
      trail.x = trail.prev_x = x;
      trail.y = trail.prev_y = y;
      trail.vx = rng_.range(-30, 30) * s;
      trail.vy = rng_.range(20, 80) * s;
      trail.life = trail.max_life = 0.45f;
      trail.colour = kTrail;
      trail.size = 1.4f * s;
      sparks_.push_back(trail);
    }
    add_glow(canvas, x, y, 10.0f * s, kRocketGlow, 0.8f);
    fill_disc(canvas, x, y, 2.2f * s, kRocketCore, 1.0f, Blend::kAdd);
    if (r.vy >= 0.0f) {
      r.burst = true;
      bursts_.push_back({x, y, r.hue, r.kind});
    }
  }
  for (const Burst& b : bursts_) burst(b, t);

  // Both lists are compacted in order as they are drawn.
  std::size_t kept = 0;
  for (const BurstFlash& f : flashes_) {
    const float b = 1.0f - (t - f.start) / kFlashLife;
    if (!(b > 0.0f)) continue;
    add_glow(canvas, f.x, f.y, 190.0f * s, f.colour, 0.55f * b * b);
    flashes_[kept++] = f;
  }
  flashes_.resize(kept);

  const float drag = std::exp(-1.7f * dt);
  kept = 0;
  for (Spark& spark : sparks_) {
    if (step_spark(spark, dt, drag, s, t, canvas)) sparks_[kept++] = spark;
  }
  sparks_.resize(kept);

  return std::ranges::any_of(rockets_, [](const Rocket& r) { return !r.burst; }) ||
         !sparks_.empty() || !flashes_.empty();
}

}  // namespace tw::fx
