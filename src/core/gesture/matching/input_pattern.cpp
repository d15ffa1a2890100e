#include "core/gesture/matching/input_pattern.h"

#include "core/gesture/scopes/modifier_keys.h"

namespace tw {

namespace {

using config::KeyboardKey;
using config::PressStep;
using config::StepKey;
using config::WheelKey;

bool keys_equal(const StepKey& pattern_key, const StepKey& input_key) {
  const auto* a = std::get_if<KeyboardKey>(&pattern_key);
  const auto* b = std::get_if<KeyboardKey>(&input_key);
  if (a && b && a->code != b->code) {
    const auto cls = modifier_class(a->code);
    return cls && cls == modifier_class(b->code);
  }
  return pattern_key == input_key;
}

bool is_wheel_turn(const config::Step& step) {
  const auto* press = std::get_if<PressStep>(&step);
  const auto* wheel = press ? std::get_if<WheelKey>(&press->key) : nullptr;
  // A zero delta is no turn; it can only come from a faulty input source.
  return wheel && wheel->notches != 0;
}

}  // namespace

std::vector<config::Step> build_input_pattern(const Trigger& trigger,
                                              std::span<const StepKey> later_presses,
                                              bool stroke_drawn, std::size_t stroke_position) {
  std::vector<config::Step> input;
  input.reserve(later_presses.size() + 2);
  if (const auto* edge = std::get_if<config::EdgeStep>(&trigger)) {
    input.emplace_back(*edge);
  } else {
    input.emplace_back(PressStep{std::get<config::MouseKey>(trigger)});
  }
  for (std::size_t j = 0; j < later_presses.size(); ++j) {
    if (stroke_drawn && j == stroke_position) input.emplace_back(config::TraceStep{});
    input.emplace_back(PressStep{later_presses[j]});
  }
  if (stroke_drawn && stroke_position >= later_presses.size()) {
    input.emplace_back(config::TraceStep{});
  }
  return input;
}

bool step_equals(const config::Step& pattern_step, const config::Step& input_step) {
  if (const auto* press = std::get_if<PressStep>(&pattern_step)) {
    const auto* other = std::get_if<PressStep>(&input_step);
    return other && keys_equal(press->key, other->key);
  }
  if (const auto* edge = std::get_if<config::EdgeStep>(&pattern_step)) {
    const auto* other = std::get_if<config::EdgeStep>(&input_step);
    return other && other->edge == edge->edge;
  }
  if (const auto* wheel = std::get_if<config::WheelStep>(&pattern_step)) {
    return !wheel->horizontal && is_wheel_turn(input_step);
  }
  if (std::holds_alternative<config::LongPressStep>(pattern_step)) {
    return std::holds_alternative<config::LongPressStep>(input_step);
  }
  return false;  // trace and shape steps are matched as strokes
}

}  // namespace tw
