// The "meteors" effect: the screen darkens into a night sky (darker at the
// top) with twinkling stars, and nine shooting stars cross it down and to
// the left over about three seconds. The sky fades in over half a second and
// out from 4.1 s; it ends at 4.8 s. Each frame is a function of t alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"

namespace tw::fx {

struct Meteor {
  float delay = 0;  // start, seconds
  float x0 = 0;
  float y0 = 0;
  float dir_x = 0;  // unit direction
  float dir_y = 0;
  float speed = 0;
  float tail_len = 0;
  float life = 0;  // seconds
  float width = 0;
  Rgb colour;
};

struct Star {
  float x = 0;
  float y = 0;
  float size = 0;
  float phase = 0;
  float speed = 0;  // twinkle rate
};

class Meteors final : public Effect {
 public:
  // Everything is made here from `seed` (never 0).
  Meteors(std::int32_t width, std::int32_t height, std::uint64_t seed);

  // Overwrites every pixel of the canvas with the sky, so nothing needs clearing.
  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const Meteor> meteors() const { return meteors_; }
  std::span<const Star> stars() const { return stars_; }

 private:
  std::vector<Meteor> meteors_;
  std::vector<Star> stars_;
  std::vector<float> shade_;  // the sky's opacity per row
  float scale_;
};

}  // namespace tw::fx
