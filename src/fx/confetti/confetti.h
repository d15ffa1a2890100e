// The "confetti" effect: two volleys of paper pieces from cannons at the
// bottom corners, aimed up and inwards; the pieces tumble (showing a darker
// back as they flip), sway, slow in the air and drift down, and all fades
// out before the end at 3.8 s.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

struct ConfettiPiece {
  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float angle = 0;
  float spin = 0;
  float flip_phase = 0;
  float flip_speed = 0;
  float half_w = 0;
  float half_h = 0;
  Rgb colour;
  float sway_phase = 0;
};

// Draws one piece as it shows at its flip: narrowed by cos(flip_phase), but
// never below 0.12 of its width, and darker when its back faces the viewer.
void draw_confetti_piece(Canvas canvas, const ConfettiPiece& piece, float alpha);

class Confetti final : public Effect {
 public:
  Confetti(std::int32_t width, std::int32_t height, std::uint64_t seed);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const ConfettiPiece> pieces() const { return pieces_; }

 private:
  void burst(int per_cannon, float power);

  std::vector<ConfettiPiece> pieces_;
  Rng rng_;
  float scale_;
  float width_;
  float height_;
  std::uint8_t volleys_ = 0;
};

}  // namespace tw::fx
