// The "fireworks" effect: six rockets climb from below the bottom edge at
// fixed moments with a wobble and a trail of sparks, burst at the top of
// their flight into rings or spheres of coloured sparks with a soft flash,
// and the sparks fall, fade and twinkle out. It ends when every rocket has
// burst and the last spark and flash have gone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/colour/colour.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

struct Rocket {
  float launch_time = 0;  // seconds after the start
  float x = 0;            // launch column
  float y = 0;            // pixels from the top
  float vy = 0;           // pixels a second, negative upward; 0 until launch
  float hue = 0;          // of its burst, in turns
  std::uint8_t kind = 0;  // burst pattern 0, 1 or 2
  bool launched = false;
  bool burst = false;
};

struct BurstFlash {
  float x = 0;
  float y = 0;
  float start = 0;
  Rgb colour;
};

// Ages and moves one spark by `dt` under `drag` and gravity and draws it
// with its streak, glow and core; false when its life has run out, in which
// case nothing is drawn.
bool step_spark(Spark& spark, float dt, float drag, float scale, float t, Canvas canvas);

class Fireworks final : public Effect {
 public:
  // Seeded from the wall clock.
  Fireworks(std::int32_t width, std::int32_t height);
  Fireworks(std::int32_t width, std::int32_t height, std::uint64_t seed);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const Rocket> rockets() const { return rockets_; }
  std::span<const Spark> sparks() const { return sparks_; }
  std::span<const BurstFlash> flashes() const { return flashes_; }

 private:
  struct Burst {
    float x;
    float y;
    float hue;
    std::uint8_t kind;
  };
  void burst(const Burst& b, float t);

  std::vector<Rocket> rockets_;
  std::vector<Spark> sparks_;
  std::vector<BurstFlash> flashes_;
  std::vector<Burst> bursts_;  // this frame's, kept for its room
  Rng rng_;
  float scale_;
  float height_;
};

}  // namespace tw::fx
