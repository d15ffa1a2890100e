// The "hearts" effect: a large heart pops up at the origin, beats twice and
// rises as it fades, while 34 small pink and magenta hearts fly up and out,
// sway, slow down and fade. It ends when the last small heart has gone, at
// 4.4 s at the latest.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

struct Heart {
  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float size = 0;
  Rgb colour;
  float birth = 0;  // the t it was made at
  float life = 0;   // seconds
  float phase = 0;
  float wobble = 0;  // phase speed
};

class Hearts final : public Effect {
 public:
  Hearts(std::int32_t height, float origin_x, float origin_y, std::uint64_t seed);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const Heart> hearts() const { return hearts_; }
  // The hue (in turns) of every small heart made so far, in order.
  std::span<const float> hues() const { return hues_; }

 private:
  void spawn(float t);

  std::vector<Heart> hearts_;
  std::vector<float> hues_;
  Rng rng_;
  float origin_x_;
  float origin_y_;
  float scale_;
};

}  // namespace tw::fx
