// Screen effects as the effect window plays them: the per-frame canvas, the
// effect object, and make_effect, which turns an effect name into one. The
// window, its clock and its presents belong to the Windows side.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"

namespace tw::fx {

// The effect names by effect number 0-8: "fireworks", "confetti", "bomb",
// "money_rain", "hearts", "black_hole", "snow", "crack", "meteors"; none for
// any other number.
std::optional<std::string_view> effect_name(std::uint8_t effect);

class Effect {
 public:
  virtual ~Effect() = default;
  // Draws the frame at `t` seconds since the start, `dt` seconds (at most
  // 0.05) after the previous one. True while it wants more frames; an error
  // ends the effect.
  virtual Result<bool> render(Canvas canvas, float t, float dt) = 0;
};

// The effect called `name` for a width × height monitor, started at
// (origin_x, origin_y) relative to the monitor's top-left. `capture` is the
// monitor's content (opaque pixels) for the effects that distort it; one
// whose length is not width × height is dropped. None for a name it does not
// know and for a width or height below 1.
std::unique_ptr<Effect> make_effect(std::string_view name, std::int32_t width, std::int32_t height,
                                    float origin_x, float origin_y,
                                    std::optional<std::vector<std::uint32_t>> capture);

}  // namespace tw::fx
