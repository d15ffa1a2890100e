#include "fx/effect/effect.h"

#include <algorithm>
#include <array>

namespace tw::fx {
namespace {

constexpr std::array<std::string_view, 9> kEffectNames = {"fireworks",  "confetti", "bomb",
                                                          "money_rain", "hearts",   "black_hole",
                                                          "snow",       "crack",    "meteors"};

// Placeholder until the drawn effects land: it draws nothing and asks for no
// second frame, so the window shows one transparent frame and closes.
class PlaceholderEffect final : public Effect {
 public:
  Result<bool> render(Canvas, float, float) override { return false; }
};

}  // namespace

std::optional<std::string_view> effect_name(std::uint8_t effect) {
  if (effect >= kEffectNames.size()) return std::nullopt;
  return kEffectNames[effect];
}

std::unique_ptr<Effect> make_effect(std::string_view name, std::int32_t width, std::int32_t height,
                                    float, float, std::optional<std::vector<std::uint32_t>>) {
  if (width < 1 || height < 1) return nullptr;
  if (std::ranges::find(kEffectNames, name) == kEffectNames.end()) return nullptr;
  return std::make_unique<PlaceholderEffect>();
}

}  // namespace tw::fx
