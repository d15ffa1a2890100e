#include "engine/chord/chord_seam.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/config/pattern_label.h"
#include "core/gesture/matching/input_pattern.h"
#include "core/gesture/scopes/active_scopes.h"
#include "core/gesture/scopes/triggers.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/builtin/builtin_seam.h"
#include "engine/input/alternatives.h"
#include "engine/input/fire.h"
#include "engine/input/handler.h"
#include "engine/input/input_event.h"
#include "engine/input/recognize.h"
#include "engine/input/replay_lists.h"
#include "engine/state/label.h"
#include "engine/stats/record_usage.h"
#include "engine/vars/target_variables.h"

namespace tw::engine {
namespace {

namespace lt = logtext::engine;

Pattern chord_pattern(std::span<const Press> presses) {
  return build_input_pattern(config::MouseKey{config::MouseButton::kLeft}, presses, false, 0);
}

ActiveScopes chord_scopes(const Engine& engine) {
  const std::optional<TargetWindow>& target = engine.left_chord->target;
  if (!target) return active_scopes(engine.config, false, std::nullopt);
  return active_scopes(engine.config, target->desktop, program_of(*target));
}

bool begins_with(const config::Binding& binding, const Pattern& input) {
  return !binding.disabled && is_left_chord_pattern(binding.pattern) &&
         binding.pattern.size() >= input.size() &&
         std::equal(input.begin(), input.end(), binding.pattern.begin());
}

// The only binding the input can still become, when it is complete already.
const config::Binding* hint_candidate(const Engine& engine, const Pattern& input) {
  const config::Binding* found = nullptr;
  for (const config::Scope* scope : chord_scopes(engine)) {
    for (const config::Binding& binding : scope->bindings) {
      if (!begins_with(binding, input)) continue;
      if (found != nullptr) return nullptr;
      found = &binding;
    }
  }
  return found != nullptr && found->pattern.size() == input.size() ? found : nullptr;
}

void show_chord_hint(Engine& engine) {
  const config::Label& label = engine.config.settings.label;
  if (!label.show) return;
  const LeftChord& chord = *engine.left_chord;
  if (chord.presses.size() == 1) {
    engine.label_text.reset();
    engine.label_deadline.reset();
    engine.label_anchor = engine.host->hint_anchor(engine.cursor.x, engine.cursor.y);
    engine.overlay->begin_trail(engine.cursor.x, engine.cursor.y);
  }
  const Pattern input = chord_pattern(chord.presses);
  const config::Binding* candidate = hint_candidate(engine, input);
  if (candidate != nullptr) show_binding_label(engine, *candidate, LabelMode::kPreview);
  if (candidate == nullptr || candidate->hide_label) {
    std::string text = config::pattern_label("", input, {});
    if (engine.label_text != text) {
      show_label_text(engine, std::move(text), label.color_normal, std::nullopt);
    }
  }
}

// The shared start of a chord's firing: the target, variables, cursor and
// label at the chord's position.
void prepare_chord_fire(Engine& engine, const LeftChord& chord) {
  const ScreenPoint at = chord.position;
  engine.variables = build_target_variables(engine, at.x, at.y);
  engine.cursor = at;
  engine.last_activity = engine.clock->steady_now();
  if (!engine.label_text) {
    engine.label_anchor = engine.host->hint_anchor(at.x, at.y);
    engine.overlay->begin_trail(at.x, at.y);
  }
}

}  // namespace

bool chord_has_prefix(const Engine& engine, std::span<const Press> presses) {
  const Pattern input = chord_pattern(presses);
  for (const config::Scope* scope : chord_scopes(engine)) {
    if (std::ranges::any_of(scope->bindings,
                            [&](const config::Binding& b) { return begins_with(b, input); })) {
      return true;
    }
  }
  return false;
}

void arm_left_chord(Engine& engine, std::int32_t x, std::int32_t y) {
  engine.left_chord.reset();
  if (fullscreen_pause_now(engine)) return;
  std::optional<TargetWindow> target = engine.host->window_at_point(x, y);
  if (!target || engine.host->is_own_or_shell_window(*target) ||
      engine.host->is_settings_window(*target)) {
    return;
  }
  if (is_target_excluded(engine.config, target->desktop, program_of(*target))) return;
  LeftChord chord;
  chord.target = std::move(target);
  chord.pressed_at = engine.clock->steady_now();
  chord.position = ScreenPoint{x, y};
  engine.left_chord = std::move(chord);
}

Verdict chord_key(Engine& engine, std::uint16_t code) {
  LeftChord& chord = *engine.left_chord;
  if (chord.expired || chord.fired) return Verdict::kPass;
  if (chord.presses.empty() && engine.clock->steady_now() - chord.pressed_at > kChordKeyWait) {
    log_line(lt::kLeftHoldExpired, kChordKeyWait.count());
    chord.expired = true;
    return Verdict::kPass;
  }
  std::vector<Press> presses = chord.presses;
  presses.push_back(key_press(code));
  if (chord_has_prefix(engine, presses)) {
    chord.presses = std::move(presses);
    if (std::ranges::find(engine.held_keys, code) == engine.held_keys.end()) {
      engine.held_keys.push_back(code);
    }
    show_chord_hint(engine);
    return Verdict::kSwallow;
  }
  if (presses.size() >= 2) {
    log_line(lt::kLeftChordBroken);
    chord.presses.clear();
    chord.expired = true;
    engine.overlay->hide_label();
    engine.label_text.reset();
  }
  return Verdict::kPass;
}

bool chord_button(Engine& engine, config::MouseButton button) {
  LeftChord& chord = *engine.left_chord;
  if (chord.fired) return false;
  std::vector<Press> presses = chord.presses;
  presses.push_back(button_press(button));
  if (!chord_has_prefix(engine, presses)) return false;
  chord.presses = std::move(presses);
  engine.swallowed_ups.push_back(button);
  show_chord_hint(engine);
  return true;
}

Verdict chord_wheel(Engine& engine, std::int32_t step) {
  LeftChord& chord = *engine.left_chord;
  if (chord.moved || chord.wheel_tried || !chord.presses.empty()) {
    chord.wheel_tried = true;
    return Verdict::kPass;
  }
  const std::vector<Pattern> input = {chord_pattern(std::vector{wheel_press(step)})};
  engine.target = chord.target;
  const config::Binding* binding = find_binding(engine, input, {}, false);
  if (binding == nullptr) {
    chord.wheel_tried = true;
    return Verdict::kPass;
  }
  chord.fired = true;
  config::Binding match = *binding;  // firing may replace the configuration
  log_line(lt::kMatchLeftWheel, match.name, first_scope_name(engine));
  prepare_chord_fire(engine, chord);
  show_binding_label(engine, match, LabelMode::kFired);
  fire_binding(engine, std::move(match));
  return Verdict::kSwallow;
}

Verdict chord_release(Engine& engine) {
  const LeftChord chord = std::move(*engine.left_chord);
  engine.left_chord.reset();
  if (chord.presses.empty()) {
    if (chord.fired) end_trail(engine, LabelAtEnd::kKeep);
    return Verdict::kPass;
  }
  const std::vector<Pattern> input = {chord_pattern(chord.presses)};
  engine.target = chord.target;
  const config::Binding* binding = find_binding(engine, input, {}, false);
  if (binding == nullptr) {
    log_line(lt::kLeftKeysUnmatched, chord.presses.size());
    end_trail(engine, LabelAtEnd::kHide);
    return Verdict::kPass;
  }
  config::Binding match = *binding;
  log_line(lt::kMatchLeftKey, match.name, first_scope_name(engine));
  prepare_chord_fire(engine, chord);
  show_binding_label(engine, match, LabelMode::kFired);
  record_usage(engine, match);
  std::optional<config::Action> rest =
      handle_builtin_action(engine, std::move(match.action), engine.target, engine.variables,
                            engine.cursor.x, engine.cursor.y);
  add_skip_entry(engine.skip_list, ButtonEvent::kUp, config::MouseButton::kLeft,
                 engine.clock->steady_now());
  engine.host->run_action_releasing_button(rest, engine.target, engine.variables, engine.cursor.x,
                                           engine.cursor.y, config::MouseButton::kLeft);
  end_trail(engine, LabelAtEnd::kKeep);
  return Verdict::kSwallow;
}

}  // namespace tw::engine
