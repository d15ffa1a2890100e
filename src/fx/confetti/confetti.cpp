/*
 * Launches volleys of paper pieces, then moves and draws them frame by frame. render calls burst
 * when a volley is due, advances each stored piece in place by dt and paints it through
 * draw_confetti_piece, so frames must come in time order. Speeds and sizes scale with canvas
 * height over 1080.
 */
#include "fx/confetti/confetti.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fx/canvas/draw.h"

namespace tw::fx {
namespace {

// Both volleys together push 2 × 150 + 2 × 70 = 440 pieces, so this room spares a reallocation
// mid-effect.
constexpr std::size_t kRoom = 500;
constexpr float kSecondVolleyAfter = 0.32f;
constexpr float kEnd = 3.8f;

constexpr std::array<Rgb, 8> kPalette = {{
    {255, 94, 91},
    {255, 210, 63},
    {59, 206, 172},
    {14, 173, 105},
    {77, 157, 224},
    {225, 92, 237},
    {255, 140, 66},
    {255, 255, 255},
}};

}  // namespace

void draw_confetti_piece(Canvas canvas, const ConfettiPiece& piece, float alpha) {
  const float c = std::cos(piece.flip_phase);
  Rgb colour = piece.colour;
  if (c < 0.0f) colour = {colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f};
  fill_rotated_rect(canvas, piece.x, piece.y, std::max(std::abs(c), 0.12f) * piece.half_w,
                    piece.half_h, piece.angle, colour, alpha);
}

Confetti::Confetti(std::int32_t width, std::int32_t height, std::uint64_t seed)
    : rng_(seed),
      scale_(static_cast<float>(height) / 1080.0f),
      width_(static_cast<float>(width)),
      height_(static_cast<float>(height)) {
  pieces_.reserve(kRoom);
}

void Confetti::burst(int per_cannon, float power) {
  const float s = scale_;
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < per_cannon; ++i) {
      ConfettiPiece p;
      const float launch = rng_.range(52, 80) * kPi / 180.0f;
      const float speed = rng_.range(1400, 2400) * s * power;
      const bool streamer = rng_.chance(0.25f);
      p.angle = rng_.range(0, 6.3f);
      p.spin = rng_.range(-7, 7);
      p.flip_phase = rng_.range(0, 6.3f);
      p.flip_speed = rng_.range(5, 13);
      if (streamer) {
        p.half_w = 2.2f;
        p.half_h = 9.0f;
      } else {
        p.half_w = rng_.range(4, 6.5f);
        p.half_h = rng_.range(2.5f, 4);
      }
      p.half_w *= s;
      p.half_h *= s;
      // The remainder keeps the index inside the palette even if the product comes out as 8.
      p.colour = kPalette[static_cast<std::size_t>(rng_.next_f32() * 8.0f) % kPalette.size()];
      p.sway_phase = rng_.range(0, 6.3f);
      p.x = width_ * (static_cast<float>(side) * 0.96f + 0.02f);
      p.y = height_ + 6.0f;
      p.vx = std::cos(launch) * speed;
      if (side == 1) p.vx = -p.vx;
      p.vy = -std::sin(launch) * speed;
      pieces_.push_back(p);
    }
  }
}

Result<bool> Confetti::render(Canvas canvas, float t, float dt) {
  const float s = scale_;
  // The first frame fires the first volley whenever it comes; the second
  // waits for a later frame.
  if (volleys_ == 0) {
    burst(150, 1.0f);
    volleys_ = 1;
  } else if (volleys_ == 1 && t > kSecondVolleyAfter) {
    burst(70, 0.85f);
    volleys_ = 2;
  }
  clear(canvas);

  const float drag = std::exp(-2.0f * dt);
  const float settle = std::exp(-7.0f * dt);
  // Full strength holds until 3.1 s, then drops linearly: at 3.45 s it is 0.5 × 0.95 = 0.475.
  const float a = unit_clamp((kEnd - t) / 0.7f) * 0.95f;
  const float fall = 170.0f * s;
  for (ConfettiPiece& p : pieces_) {
    p.vx *= drag;
    p.vy = p.vy * drag + 1250.0f * s * dt;
    // Only the speed above the fall limit decays, so a piece eases towards it: at scale 1 and dt
    // 1/60, 270 becomes about 170 + 100 × 0.89 = 259.
    if (p.vy > fall) p.vy = (p.vy - fall) * settle + fall;
    p.x += (std::sin(p.sway_phase + 3.2f * t) * 55.0f * s + p.vx) * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
    p.flip_phase += p.flip_speed * dt;
    // A piece that has dropped out of view is just not drawn; it stays stored and keeps moving.
    if (p.vy > 0.0f && p.y > height_ + 30.0f) continue;
    draw_confetti_piece(canvas, p, a);
  }
  return t < kEnd;
}

}  // namespace tw::fx
