#include "core/gesture/scopes/triggers.h"

#include <algorithm>
#include <optional>

#include "core/gesture/scopes/modifier_keys.h"

namespace tw {

namespace {

using config::MouseButton;
using config::PressStep;

// Collects `first_value` of the first step of every enabled, non-empty
// pattern, once per value in order of first appearance.
template <typename T>
std::vector<T> collect_first_steps(const config::Config& config, auto&& first_value) {
  std::vector<T> values;
  for (const config::Scope& scope : config.scopes) {
    for (const config::Binding& binding : scope.bindings) {
      if (binding.disabled || binding.pattern.empty()) continue;
      const std::optional<T> value = first_value(binding.pattern.front());
      if (value && std::ranges::find(values, *value) == values.end()) values.push_back(*value);
    }
  }
  return values;
}

const config::StepKey* press_key(const config::Step& step) {
  const auto* press = std::get_if<PressStep>(&step);
  return press ? &press->key : nullptr;
}

std::optional<MouseButton> pressed_button(const config::Step& step) {
  const config::StepKey* key = press_key(step);
  const auto* mouse = key ? std::get_if<config::MouseKey>(key) : nullptr;
  if (!mouse) return std::nullopt;
  return mouse->button;
}

bool is_wheel_press(const config::Step& step) {
  const config::StepKey* key = press_key(step);
  return key && std::holds_alternative<config::WheelKey>(*key);
}

// A chord's later step: another mouse button, or a key that is no modifier.
bool is_chord_press(const config::Step& step) {
  if (const std::optional<MouseButton> button = pressed_button(step)) {
    return *button != MouseButton::kLeft;
  }
  const config::StepKey* key = press_key(step);
  const auto* keyboard = key ? std::get_if<config::KeyboardKey>(key) : nullptr;
  return keyboard && !is_modifier_key(keyboard->code);
}

}  // namespace

std::vector<MouseButton> trigger_buttons(const config::Config& config) {
  return collect_first_steps<MouseButton>(config, [](const config::Step& step) {
    const std::optional<MouseButton> button = pressed_button(step);
    return button == MouseButton::kLeft ? std::nullopt : button;
  });
}

std::vector<std::uint8_t> trigger_edges(const config::Config& config) {
  return collect_first_steps<std::uint8_t>(
      config, [](const config::Step& step) -> std::optional<std::uint8_t> {
        const auto* edge = std::get_if<config::EdgeStep>(&step);
        if (!edge) return std::nullopt;
        return edge->edge;
      });
}

bool is_left_chord_pattern(std::span<const config::Step> pattern) {
  if (pattern.size() < 2 || pressed_button(pattern.front()) != MouseButton::kLeft) return false;
  if (pattern.size() == 2 && is_wheel_press(pattern[1])) return true;
  return std::ranges::all_of(pattern.subspan(1), is_chord_press);
}

}  // namespace tw
