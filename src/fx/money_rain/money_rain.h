// The "money_rain" effect: red banknotes and gold coins with a square hole
// drop from above the screen; notes sway and flutter, coins spin and glint
// when they face the viewer; everything falls with air drag, bounces once off
// the bottom edge and falls out of view. New money comes for 2.6 s; all
// fades from 4.0 s and it ends at 4.6 s, or once all money has gone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

struct MoneyItem {
  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float angle = 0;
  float spin = 0;
  float flip_phase = 0;
  float flip_speed = 0;
  float size = 0;
  float sway_phase = 0;
  float birth = 0;
  bool coin = false;
  bool landed = false;  // has bounced
};

struct Glint {
  float x = 0;
  float y = 0;
  float life = 0;  // seconds
  float size = 0;
};

class MoneyRain final : public Effect {
 public:
  MoneyRain(std::int32_t width, std::int32_t height, std::uint64_t seed);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  // How many items it makes in all: 110 on 16:9, from 60 to 200 by aspect.
  std::int32_t total() const { return total_; }
  std::int32_t spawned() const { return spawned_; }
  std::span<const MoneyItem> items() const { return items_; }
  std::span<const Glint> glints() const { return glints_; }

 private:
  void spawn(float t);

  std::vector<MoneyItem> items_;
  std::vector<Glint> glints_;
  Rng rng_;
  float scale_;
  float width_;
  float height_;
  std::int32_t total_;
  std::int32_t spawned_ = 0;
};

}  // namespace tw::fx
