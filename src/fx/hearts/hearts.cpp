#include "fx/hearts/hearts.h"

#include <algorithm>
#include <cmath>

#include "fx/canvas/draw.h"
#include "fx/colour/colour.h"

namespace tw::fx {
namespace {

constexpr int kSmallHearts = 34;
constexpr float kBigHeartEnd = 1.5f;
constexpr float kSpawnStart = 0.25f;
constexpr float kSpawnSpan = 1.45f;
constexpr float kSpawnEnd = 1.7f;
constexpr float kEnd = 4.4f;

constexpr Rgb kGlow{255, 90, 140};
constexpr Rgb kBig{244, 52, 96};

// The pop-in of a heart `k` before the end of its growth (k = -1 at its
// start, 0 at the end): 0, overshooting, then 1.
float pop(float k) {
  return 1.0f + 1.9f * k * k + 2.9f * k * k * k;
}

}  // namespace

Hearts::Hearts(std::int32_t height, float origin_x, float origin_y, std::uint64_t seed)
    : rng_(seed),
      origin_x_(origin_x),
      origin_y_(origin_y),
      scale_(static_cast<float>(height) / 1080.0f) {
  hearts_.reserve(kSmallHearts);
  hues_.reserve(kSmallHearts);
}

void Hearts::spawn(float t) {
  const float s = scale_;
  Heart h;
  const bool magenta = rng_.chance(0.15f);
  float hue = magenta ? rng_.next_f32() * 0.04f + 0.86f : rng_.next_f32() * 0.06f + 0.94f;
  hue -= std::floor(hue);
  h.x = origin_x_ + rng_.range(-18, 18) * s;
  h.y = origin_y_ + rng_.range(-10, 10) * s;
  h.vx = rng_.range(-150, 150) * s;
  h.vy = -rng_.range(140, 300) * s;
  h.size = rng_.range(12, 34) * s;
  h.colour = hsv_to_rgb(hue, rng_.range(0.55f, 0.85f), 1.0f);
  h.birth = t;
  h.life = rng_.range(1.8f, 2.6f);
  h.phase = rng_.range(0, kTwoPi);
  h.wobble = rng_.range(1.8f, 3.2f);
  hearts_.push_back(h);
  hues_.push_back(hue);
}

Result<bool> Hearts::render(Canvas canvas, float t, float dt) {
  const float s = scale_;
  clear(canvas);
  // Past the end nothing is made or drawn, even after a long gap.
  if (t >= kEnd) return false;

  if (t < kBigHeartEnd) {
    const float a = (t - 0.45f) * 14.0f;
    const float b = (t - 0.75f) * 14.0f;
    float beat = 1.0f + 0.09f * std::exp(-(a * a)) + 0.07f * std::exp(-(b * b));
    if (t < 0.3f) beat *= pop(t / 0.3f - 1.0f);
    const float fade = unit_clamp(1.0f - (t - 1.1f) / 0.4f);
    const float y = origin_y_ - 30.0f * s * t / 1.5f;
    add_glow(canvas, origin_x_, y, 120.0f * s * beat, kGlow, 0.35f * fade);
    fill_heart(canvas, origin_x_, y, 64.0f * s * beat, 0, kBig, fade);
  }

  if (t >= kSpawnStart) {
    const auto target = static_cast<std::size_t>(std::min((t - kSpawnStart) / kSpawnSpan, 1.0f) *
                                                 static_cast<float>(kSmallHearts));
    while (hues_.size() < target) spawn(t);
  }

  for (Heart& h : hearts_) {
    h.phase += h.wobble * dt;
    h.vx *= std::exp(-1.6f * dt);
    h.vy *= std::exp(-0.4f * dt);
    h.x += (h.vx + std::sin(h.phase) * 40.0f * s) * dt;
    h.y += h.vy * dt;
  }
  std::erase_if(hearts_, [&](const Heart& h) { return !(t - h.birth < h.life); });

  for (const Heart& h : hearts_) {
    const float age = t - h.birth;
    const float grow = age < 0.28f ? pop(age / 0.28f - 1.0f) : 1.0f;
    const float fade = unit_clamp(1.0f - std::max(0.0f, (age - (h.life - 0.6f)) / 0.6f));
    fill_heart(canvas, h.x, h.y, grow * h.size, std::sin(h.phase) * 0.25f, h.colour, fade);
  }
  return t < kSpawnEnd || !hearts_.empty();
}

}  // namespace tw::fx
