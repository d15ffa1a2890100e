// The "snow" effect: flakes fill the screen on the first frame, more fall in
// from above for seven seconds while a slow wind sways them, and it ends when
// the sky is empty, at 10 s at the latest. Nearer flakes are larger, brighter
// and faster, with a soft halo.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

struct Flake {
  float x = 0;
  float y = 0;
  float depth = 0;  // 0-1, larger is nearer
  float phase = 0;
  float phase_speed = 0;
};

class Snow final : public Effect {
 public:
  // Seeded from the wall clock.
  Snow(std::int32_t width, std::int32_t height);
  Snow(std::int32_t width, std::int32_t height, std::uint64_t seed);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const Flake> flakes() const { return flakes_; }
  // Every flake made so far, the first fill included.
  std::int64_t spawned() const { return spawned_; }

 private:
  void spawn(bool from_top);

  std::vector<Flake> flakes_;
  Rng rng_;
  float scale_;
  float width_;
  float height_;
  float spawn_acc_ = 0;
  std::int64_t spawned_ = 0;
};

}  // namespace tw::fx
