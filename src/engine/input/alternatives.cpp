#include "engine/input/alternatives.h"

#include <algorithm>

#include "core/gesture/matching/input_pattern.h"

namespace tw::engine {

namespace {

bool step_accepts(const config::Step& pattern_step, const config::Step& input_step) {
  if (std::holds_alternative<config::TraceStep>(input_step)) {
    return std::holds_alternative<config::TraceStep>(pattern_step) ||
           std::holds_alternative<config::ShapeStep>(pattern_step);
  }
  return step_equals(pattern_step, input_step);
}

bool begins_with(std::span<const config::Step> pattern, std::span<const config::Step> prefix) {
  if (pattern.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!step_accepts(pattern[i], prefix[i])) return false;
  }
  return true;
}

// The first step of the capture's patterns.
Trigger trigger_of(const Capture& capture) {
  if (capture.edge_started) return config::EdgeStep{capture.edge_zone};
  return config::MouseKey{capture.trigger};
}

}  // namespace

std::optional<config::MouseButton> capture_button(const Capture& capture) {
  if (capture.edge_started) return capture.held_trigger_button;
  return capture.trigger;
}

Press button_press(config::MouseButton button) {
  return config::MouseKey{button};
}
Press key_press(std::uint16_t code) {
  return config::KeyboardKey{code};
}
Press wheel_press(std::int32_t sign) {
  return config::WheelKey{sign};
}

std::vector<Pattern> build_alternatives(const Capture& capture, const std::optional<Press>& extra,
                                        bool count_stroke) {
  std::vector<Press> presses = capture.presses;
  if (extra) presses.push_back(*extra);
  // A stroke not drawn yet would come after the presses made so far.
  const std::size_t stroke_at = capture.kind == CaptureKind::kTracing
                                    ? static_cast<std::size_t>(capture.trace_position)
                                    : capture.presses.size();

  std::vector<Pattern> out;
  std::vector<Press> with_modifiers = capture.trigger_modifiers;
  with_modifiers.insert(with_modifiers.end(), presses.begin(), presses.end());
  const Trigger trigger = trigger_of(capture);
  out.push_back(build_input_pattern(trigger, with_modifiers, count_stroke,
                                    stroke_at + capture.trigger_modifiers.size()));
  if (!capture.trigger_modifiers.empty()) {
    out.push_back(build_input_pattern(trigger, presses, count_stroke, stroke_at));
  }
  if (capture.edge_started && capture.held_trigger_button) {
    const Press held = button_press(*capture.held_trigger_button);
    const auto it = std::ranges::find(presses, held);
    if (it != presses.end()) {
      const std::size_t after = static_cast<std::size_t>(it - presses.begin()) + 1;
      if (!count_stroke || stroke_at >= after) {
        const std::vector<Press> later(presses.begin() + static_cast<std::ptrdiff_t>(after),
                                       presses.end());
        out.push_back(build_input_pattern(config::MouseKey{*capture.held_trigger_button}, later,
                                          count_stroke, count_stroke ? stroke_at - after : 0));
      }
    }
  }
  return out;
}

std::optional<std::string_view> program_of(const TargetWindow& target) {
  if (!target.program_path) return std::nullopt;
  return std::string_view(*target.program_path);
}

bool has_shape_step(const config::Binding& binding) {
  return std::ranges::any_of(binding.pattern, [](const config::Step& s) {
    return std::holds_alternative<config::ShapeStep>(s);
  });
}

ActiveScopes current_scopes(const Engine& engine) {
  if (!engine.target) return active_scopes(engine.config, false, std::nullopt);
  return active_scopes(engine.config, engine.target->desktop, program_of(*engine.target));
}

std::string first_scope_name(const Engine& engine) {
  const ActiveScopes scopes = current_scopes(engine);
  return scopes.empty() ? std::string() : scopes.front()->name;
}

bool has_binding_with_prefix(const Engine& engine, std::span<const Pattern> alternatives) {
  const ActiveScopes scopes = current_scopes(engine);
  for (const config::Scope* scope : scopes) {
    for (const config::Binding& binding : scope->bindings) {
      if (binding.disabled) continue;
      for (const Pattern& alt : alternatives) {
        if (begins_with(binding.pattern, alt)) return true;
      }
    }
  }
  return false;
}

}  // namespace tw::engine
