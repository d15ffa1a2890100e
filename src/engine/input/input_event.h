// The input events the hooks hand to the engine and its verdict on them, the
// log names of the mouse buttons, and the modifier-key classes of key codes.
// What the engine does with an event is in handler.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "core/config/config/mouse_button.h"
#include "core/gesture/scopes/modifier_keys.h"

namespace tw::engine {

// Key codes at or above this are never taken into a gesture.
inline constexpr std::uint16_t kKeyCodeLimit = 255;

struct MouseDown {
  config::MouseButton btn = config::MouseButton::kLeft;
  std::int32_t x = 0;
  std::int32_t y = 0;
};
struct MouseUp {
  config::MouseButton btn = config::MouseButton::kLeft;
  std::int32_t x = 0;
  std::int32_t y = 0;
};
struct MouseMove {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
// -1: turned away from the user; +1: towards the user.
struct Wheel {
  std::int32_t step = 0;
};
struct KeyDown {
  std::uint16_t code = 0;
};
struct KeyUp {
  std::uint16_t code = 0;
};

using InputEvent = std::variant<MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp>;

// What becomes of an event after the engine saw it: it goes on to the
// other programs, or it is swallowed.
enum class Verdict : std::uint8_t { kPass, kSwallow };

// "Left", "Right", "Middle", "X1", "X2", as the log lines name them
// ("Unknown" for a value outside the enumeration).
std::string_view button_name(config::MouseButton button);

// The generic code of a left/right modifier (160, 161 → 16; 162, 163 → 17;
// 164, 165 → 18; 92 → 91); every other code as it is.
std::uint16_t normalize_modifier(std::uint16_t code);

}  // namespace tw::engine
