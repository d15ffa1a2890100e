#include "fx/effect/effect.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/base/clock/clock.h"
#include "fx/blackhole/blackhole.h"
#include "fx/bomb/bomb.h"
#include "fx/confetti/confetti.h"
#include "fx/crack/crack.h"
#include "fx/fireworks/fireworks.h"
#include "fx/hearts/hearts.h"
#include "fx/meteors/meteors.h"
#include "fx/money_rain/money_rain.h"
#include "fx/rng/rng.h"
#include "fx/snow/snow.h"

namespace tw::fx {
namespace {

// What make_effect hands an effect's maker; `capture` is none or exactly
// width × height pixels, taken only by the effects that distort the desktop.
struct EffectArgs {
  std::int32_t width;
  std::int32_t height;
  float origin_x;
  float origin_y;
  std::optional<std::vector<std::uint32_t>>& capture;
};

using Maker = std::unique_ptr<Effect> (*)(EffectArgs& args);

std::unique_ptr<Effect> make_bomb(EffectArgs& args) {
  return std::make_unique<Bomb>(args.width, args.height, args.origin_x, args.origin_y,
                                std::move(args.capture), clock_seed(real_clock()));
}

std::unique_ptr<Effect> make_black_hole(EffectArgs& args) {
  return std::make_unique<BlackHole>(args.width, args.height, args.origin_x, args.origin_y,
                                     std::move(args.capture), clock_seed(real_clock()));
}

std::unique_ptr<Effect> make_crack(EffectArgs& args) {
  return std::make_unique<Crack>(args.width, args.height, args.origin_x, args.origin_y,
                                 clock_seed(real_clock()));
}

std::unique_ptr<Effect> make_fireworks(EffectArgs& args) {
  return std::make_unique<Fireworks>(args.width, args.height);
}

std::unique_ptr<Effect> make_confetti(EffectArgs& args) {
  return std::make_unique<Confetti>(args.width, args.height, clock_seed(real_clock()));
}

std::unique_ptr<Effect> make_money_rain(EffectArgs& args) {
  return std::make_unique<MoneyRain>(args.width, args.height, clock_seed(real_clock()));
}

std::unique_ptr<Effect> make_snow(EffectArgs& args) {
  return std::make_unique<Snow>(args.width, args.height);
}

std::unique_ptr<Effect> make_hearts(EffectArgs& args) {
  return std::make_unique<Hearts>(args.height, args.origin_x, args.origin_y,
                                  clock_seed(real_clock()));
}

std::unique_ptr<Effect> make_meteors(EffectArgs& args) {
  return std::make_unique<Meteors>(args.width, args.height, clock_seed(real_clock()));
}

struct Entry {
  std::string_view name;
  Maker make;
};

// By effect number.
constexpr std::array<Entry, 9> kEffects = {{
    {"fireworks", make_fireworks},
    {"confetti", make_confetti},
    {"bomb", make_bomb},
    {"money_rain", make_money_rain},
    {"hearts", make_hearts},
    {"black_hole", make_black_hole},
    {"snow", make_snow},
    {"crack", make_crack},
    {"meteors", make_meteors},
}};

}  // namespace

std::optional<std::string_view> effect_name(std::uint8_t effect) {
  if (effect >= kEffects.size()) return std::nullopt;
  return kEffects[effect].name;
}

std::unique_ptr<Effect> make_effect(std::string_view name, std::int32_t width, std::int32_t height,
                                    float origin_x, float origin_y,
                                    std::optional<std::vector<std::uint32_t>> capture) {
  if (width < 1 || height < 1) return nullptr;
  // In 64 bits, so no size wraps into a match.
  if (capture &&
      capture->size() != static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {
    capture.reset();
  }
  for (const Entry& entry : kEffects) {
    if (entry.name != name) continue;
    EffectArgs args{width, height, origin_x, origin_y, capture};
    return entry.make(args);
  }
  return nullptr;
}

}  // namespace tw::fx
