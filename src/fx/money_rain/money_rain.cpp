#include "fx/money_rain/money_rain.h"

#include <algorithm>
#include <cmath>

#include "fx/canvas/draw.h"

namespace tw::fx {
namespace {

constexpr std::size_t kMostGlints = 40;
constexpr float kSpawnEnd = 2.6f;
constexpr float kFadeStart = 4.0f;
constexpr float kEnd = 4.6f;

constexpr Rgb kRim{196, 130, 20};
constexpr Rgb kFace{255, 200, 60};
constexpr Rgb kFaceBack{240, 180, 50};
constexpr Rgb kInnerRing{236, 168, 34};
constexpr Rgb kHole{150, 92, 12};
constexpr Rgb kCoinLight{255, 250, 220};
constexpr Rgb kNoteBack{160, 18, 26};
constexpr Rgb kNote{222, 32, 38};
constexpr Rgb kNoteBand{196, 24, 32};
constexpr Rgb kGlintGlow{255, 240, 180};
constexpr Rgb kGlintRay{255, 255, 230};

// (x, y) moved by (u, v) along an item's own axes.
PointF along_item(const MoneyItem& item, float u, float v) {
  const float c = std::cos(item.angle);
  const float s = std::sin(item.angle);
  return {item.x + u * c - v * s, item.y + u * s + v * c};
}

void draw_coin(Canvas canvas, const MoneyItem& item, float a) {
  const float c = std::cos(item.flip_phase);
  const float ac = std::abs(c);
  const float w = std::max(ac, 0.08f);
  const float S = item.size;
  const float turn = item.angle;
  fill_ellipse(canvas, item.x + 0.12f * S * (1.0f - ac), item.y, S * w + 0.1f * S * (1.0f - ac), S,
               turn, kRim, a);
  fill_ellipse(canvas, item.x, item.y, S * w, S, turn, c >= 0.0f ? kFace : kFaceBack, a);
  fill_ellipse(canvas, item.x, item.y, 0.72f * S * w, 0.72f * S, turn, kInnerRing, a);
  fill_rotated_rect(canvas, item.x, item.y, 0.2f * S * w, 0.2f * S, turn, kHole, a);
  const PointF light = along_item(item, -0.45f * S * w, -0.45f * S);
  fill_disc(canvas, light.x, light.y, 0.16f * S * ac, kCoinLight, 0.8f * a, Blend::kOver);
}

void draw_note(Canvas canvas, const MoneyItem& item, float a) {
  const float c = std::cos(item.flip_phase);
  const float w = std::max(std::abs(c), 0.06f);
  const float S = item.size;
  const float hw = 0.62f * S * w;
  const float turn = item.angle;
  if (c < 0.0f) {
    fill_rotated_rect(canvas, item.x, item.y, hw, S, turn, kNoteBack, a);
    return;
  }
  fill_rotated_rect(canvas, item.x, item.y, hw, S, turn, kNote, a);
  const PointF band = along_item(item, 0, -0.52f * S);
  fill_rotated_rect(canvas, band.x, band.y, hw, 0.48f * S, turn, kNoteBand, a);
  const PointF medal = along_item(item, 0, -0.06f * S);
  fill_ellipse(canvas, medal.x, medal.y, 0.26f * S * w, 0.26f * S, turn, kFace, a);
  fill_ellipse(canvas, medal.x, medal.y, 0.1612f * S * w, 0.1612f * S, turn, kRim, 0.9f * a);
}

}  // namespace

MoneyRain::MoneyRain(std::int32_t width, std::int32_t height, std::uint64_t seed)
    : rng_(seed),
      scale_(static_cast<float>(height) / 1080.0f),
      width_(static_cast<float>(width)),
      height_(static_cast<float>(height)),
      total_(saturating_int(std::clamp(width_ / height_ * 110.0f / 1.7777778f, 60.0f, 200.0f))) {
  items_.reserve(static_cast<std::size_t>(total_));
  glints_.reserve(kMostGlints);
}

void MoneyRain::spawn(float t) {
  const float s = scale_;
  MoneyItem m;
  m.coin = rng_.chance(0.45f);
  m.size = m.coin ? rng_.range(14, 22) * s : rng_.range(22, 34) * s;
  m.x = rng_.range(-0.02f, 1.02f) * width_;
  m.y = -2.5f * m.size - rng_.next_f32() * 60.0f * s;
  m.vx = rng_.range(-40, 40) * s;
  m.vy = rng_.range(150, 380) * s;
  m.angle = rng_.range(-0.5f, 0.5f);
  m.spin = rng_.range(-2, 2);
  m.flip_phase = rng_.range(0, kTwoPi);
  m.flip_speed = rng_.range(3, 9);
  if (rng_.chance(0.5f)) m.flip_speed = -m.flip_speed;
  m.sway_phase = rng_.range(0, kTwoPi);
  m.birth = t;
  items_.push_back(m);
}

Result<bool> MoneyRain::render(Canvas canvas, float t, float dt) {
  const float s = scale_;
  clear(canvas);

  const auto target =
      saturating_int(std::pow(std::min(t / kSpawnEnd, 1.0f), 0.8f) * static_cast<float>(total_));
  for (; spawned_ < target; ++spawned_) spawn(t);

  constexpr float kFade = kEnd - kFadeStart;
  const float fade = t <= kFadeStart ? 1.0f : 1.0f - (t - kFadeStart) / kFade;

  const float gravity = 900.0f * s * dt;
  for (MoneyItem& m : items_) {
    float v = m.vy + gravity;
    const float terminal = (m.coin ? 820.0f : 560.0f) * s;
    const float sign = v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
    const float ratio = v / terminal;
    v -= sign * ratio * ratio * gravity;
    m.vy = v;
    m.sway_phase += 2.2f * dt;
    const float sway = m.coin ? 0.0f : std::sin(m.sway_phase) * 70.0f * s;
    m.x += (sway + m.vx) * dt;
    m.y += m.vy * dt;
    m.angle += m.spin * dt;
    m.flip_phase += m.flip_speed * dt;
    if (!m.landed && m.y + m.size > height_) {
      m.landed = true;
      m.y = height_ - m.size;
      m.vy = -0.38f * m.vy;
      m.spin = -1.4f * m.spin;
    }
  }
  for (const MoneyItem& m : items_) {
    if (glints_.size() >= kMostGlints) break;
    if (m.coin && std::cos(m.flip_phase) > 0.985f && m.y > 0.0f) {
      glints_.push_back({m.x - 0.3f * m.size, m.y - 0.4f * m.size, 0.25f, 0.9f * m.size});
    }
  }
  std::erase_if(items_, [&](const MoneyItem& m) { return !(m.y - 2.0f * m.size < height_); });

  for (const MoneyItem& m : items_) {
    const float a = std::min((t - m.birth) / 0.12f, 1.0f) * fade;
    if (m.coin) {
      draw_coin(canvas, m, a);
    } else {
      draw_note(canvas, m, a);
    }
  }

  for (Glint& g : glints_) {
    g.life -= dt;
    const float e = std::max(4.0f * g.life, 0.0f);
    const float b = (0.4f + 0.6f * e) * g.size;
    add_glow(canvas, g.x, g.y, 0.6f * b, kGlintGlow, 0.7f * e * fade);
    draw_line(canvas, g.x - b, g.y, g.x + b, g.y, kGlintRay, e * fade, Blend::kAdd);
    draw_line(canvas, g.x, g.y - b, g.x, g.y + b, kGlintRay, e * fade, Blend::kAdd);
  }
  std::erase_if(glints_, [](const Glint& g) { return !(g.life > 0.0f); });

  if (t >= kEnd) return false;
  return t < kSpawnEnd || !items_.empty();
}

}  // namespace tw::fx
