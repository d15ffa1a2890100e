// One step of a gesture pattern (`Step`) and the key of a press step
// (`StepKey`) with its text form ("mouse:right", "kb:17", "wheel:-1").
// Patterns are plain lists of steps; comparing whole patterns lives elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/config/config/mouse_button.h"
#include "core/base/error/error.h"

namespace tw::config {

// ---- The key of a press step --------------------------------------------

struct MouseKey {
  MouseButton button = MouseButton::kLeft;
  friend bool operator==(const MouseKey&, const MouseKey&) = default;
};

struct KeyboardKey {
  std::uint16_t code = 0;  // Windows virtual-key code (17 = Ctrl)
  friend bool operator==(const KeyboardKey&, const KeyboardKey&) = default;
};

struct WheelKey {
  std::int32_t notches = 0;  // negative: turned up; positive: turned down
  friend bool operator==(const WheelKey&, const WheelKey&) = default;
};

using StepKey = std::variant<MouseKey, KeyboardKey, WheelKey>;

// Reads "mouse:<button>", "kb:<0-65535>" (optional "+") or "wheel:<i32>"
// (optional sign). Fails with the configuration's own texts: "非法键标签: ",
// "非法键类别: ", "非法 VK 码: ", "非法鼠标键: ", "非法滚轮格数: ", each
// followed by the offending part.
[[nodiscard]] Result<StepKey> step_key_from_text(std::string_view text);

// The canonical text: no sign or leading zeros except a "-" on negative notches.
std::string step_key_text(const StepKey& key);

// ---- Steps, in the order of their JSON tags -----------------------------

// "press": a button, key or wheel notch pressed at this point of the gesture.
struct PressStep {
  StepKey key;
  friend bool operator==(const PressStep&, const PressStep&) = default;
};

// "trace": flat x0, y0, x1, y1, … of lattice points (multiples of 50, y down).
struct TraceStep {
  std::vector<std::int32_t> points;
  friend bool operator==(const TraceStep&, const TraceStep&) = default;
};

// "shape": stored shape samples, each 128 integers in thousandths.
struct ShapeStep {
  std::vector<std::vector<std::int32_t>> templates;
  friend bool operator==(const ShapeStep&, const ShapeStep&) = default;
};

// "edge": edge bits (1 top, 2 right, 4 bottom, 8 left; a corner is two).
struct EdgeStep {
  std::uint8_t edge = 0;
  friend bool operator==(const EdgeStep&, const EdgeStep&) = default;
};

// "wheel": the wheel turned; horizontal for the tilt wheel.
struct WheelStep {
  bool horizontal = false;
  friend bool operator==(const WheelStep&, const WheelStep&) = default;
};

// "long_press": the button pressed earlier is held still, then released.
struct LongPressStep {
  friend bool operator==(const LongPressStep&, const LongPressStep&) = default;
};

// Compared member by member; the alternative index is the tag's position.
using Step = std::variant<PressStep, TraceStep, ShapeStep, EdgeStep, WheelStep, LongPressStep>;

}  // namespace tw::config
