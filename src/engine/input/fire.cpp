#include "engine/input/fire.h"

#include <algorithm>
#include <utility>

#include "engine/builtin/builtin_seam.h"
#include "engine/stats/record_usage.h"
#include "engine/stroke/point_list.h"

namespace tw::engine {

void fire_binding(Engine& engine, config::Binding binding) {
  // The user's own release of a key the host let go of must not reach the system.
  for (const std::uint16_t code : engine.host->release_modifiers()) {
    if (std::ranges::find(engine.held_keys, code) == engine.held_keys.end()) {
      engine.held_keys.push_back(code);
    }
  }
  record_usage(engine, binding);

  std::optional<TargetWindow> target = engine.target;
  if (target) {
    target->edge_gesture =
        !binding.pattern.empty() && std::holds_alternative<config::EdgeStep>(binding.pattern[0]);
  }
  vars::Variables variables = engine.variables;
  const bool drawn = std::ranges::any_of(binding.pattern, [](const config::Step& s) {
    return std::holds_alternative<config::TraceStep>(s) ||
           std::holds_alternative<config::ShapeStep>(s);
  });
  if (drawn) add_gesture_box(variables, engine.points);

  std::optional<config::Action> rest = handle_builtin_action(
      engine, std::move(binding.action), target, variables, engine.cursor.x, engine.cursor.y);
  if (!rest) return;
  engine.host->run_action(*rest, target, variables, engine.cursor.x, engine.cursor.y);
}

}  // namespace tw::engine
