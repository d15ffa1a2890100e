#include "engine/input/handler.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/scopes/active_scopes.h"
#include "core/gesture/scopes/exe_match.h"
#include "core/gesture/zones/edge_zones.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/chord/chord_seam.h"
#include "engine/input/alternatives.h"
#include "engine/input/fire.h"
#include "engine/input/panel_routing.h"
#include "engine/input/pointer_move.h"
#include "engine/input/recognize.h"
#include "engine/input/replay_lists.h"
#include "engine/input/thresholds.h"
#include "engine/state/lifecycle.h"
#include "engine/vars/target_variables.h"

namespace tw::engine {

namespace lt = logtext::engine;
using config::MouseButton;

namespace {

// The program's file name, else the window class.
std::string_view target_name(const TargetWindow& target) {
  if (!target.program_path) return target.window_class;
  return exe_file_name(*target.program_path);
}

bool in_recorder_area(const RecorderArea& area, std::int32_t x, std::int32_t y) {
  return area.valid && x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

template <typename T>
bool contains(const std::vector<T>& list, const T& value) {
  return std::ranges::find(list, value) != list.end();
}

void restart_stroke(Engine& engine, std::int32_t x, std::int32_t y) {
  const recognition::Point p{static_cast<double>(x), static_cast<double>(y)};
  engine.quantizer.steps.clear();
  engine.quantizer.anchor = p;
  engine.points.clear();
  engine.points.push_back(p);
}

bool armed_zone_holds(Engine& engine, const Capture& c, std::int32_t x, std::int32_t y) {
  const zones::Rect armed = c.armed_rect.value_or(engine.overlay->bounds());
  return zones::is_in_armed_zone(true, c.edge_zone, armed, engine.monitors, x, y);
}

Verdict mouse_down(Engine& engine, const MouseDown& ev) {
  if (!engine.capture) {
    if (engine.left_chord && !engine.left_chord->fired && ev.btn != MouseButton::kLeft &&
        chord_button(engine, ev.btn)) {
      return Verdict::kSwallow;
    }
    return begin_capture_on_down(engine, ev.btn, ev.x, ev.y);
  }
  Capture& c = *engine.capture;
  if (!c.edge_started && ev.btn == c.trigger) {
    log_line(lt::kLostRelease, button_name(ev.btn));
    reset(engine);
    return begin_capture_on_down(engine, ev.btn, ev.x, ev.y);
  }
  switch (c.phase) {
    case CapturePhase::kHandedBack:
      return Verdict::kPass;
    case CapturePhase::kFinished:
    case CapturePhase::kTooLong:
      if (c.edge_started && c.held_buttons.empty()) {
        cancel_capture(engine);
        return begin_capture_on_down(engine, ev.btn, ev.x, ev.y);
      }
      c.held_buttons.push_back(ev.btn);
      return Verdict::kSwallow;
    case CapturePhase::kCollecting:
      break;
  }
  const Press press = button_press(ev.btn);
  if (c.edge_started) {
    const bool first_without_stroke = c.presses.empty() && c.kind == CaptureKind::kPressing;
    const std::vector<Pattern> alternatives =
        build_alternatives(c, press, c.kind == CaptureKind::kTracing);
    const bool joins = (!first_without_stroke || armed_zone_holds(engine, c, ev.x, ev.y)) &&
                       has_binding_with_prefix(engine, std::span(alternatives).first(1));
    if (!joins) {
      cancel_capture(engine);
      return begin_capture_on_down(engine, ev.btn, ev.x, ev.y);
    }
    if (first_without_stroke) {
      c.origin = {ev.x, ev.y};
      c.pressed_at = engine.clock->steady_now();
      c.moved = false;
      c.started = false;
      restart_stroke(engine, ev.x, ev.y);
      engine.overlay->begin_trail(ev.x, ev.y);
      if (contains(engine.trigger_buttons, ev.btn)) c.held_trigger_button = ev.btn;
    }
  }
  c.presses.push_back(press);
  c.held_buttons.push_back(ev.btn);
  live_match(engine);
  return Verdict::kSwallow;
}

Verdict wheel(Engine& engine, const Wheel& ev) {
  if (!engine.capture) return engine.left_chord ? chord_wheel(engine, ev.step) : Verdict::kPass;
  Capture& c = *engine.capture;
  switch (c.phase) {
    case CapturePhase::kHandedBack:
      return Verdict::kPass;
    case CapturePhase::kFinished:
    case CapturePhase::kTooLong:
      return Verdict::kSwallow;
    case CapturePhase::kCollecting:
      break;
  }
  const bool tracing = c.kind == CaptureKind::kTracing;
  if (c.edge_started && c.presses.empty() && !tracing &&
      !armed_zone_holds(engine, c, engine.cursor.x, engine.cursor.y)) {
    cancel_capture(engine);
    return Verdict::kPass;
  }
  const Press press = wheel_press(ev.step > 0 ? 1 : -1);
  const std::vector<Pattern> alternatives = build_alternatives(c, press, tracing);
  const std::vector<recognition::GridStep> steps =
      recognition::simplify_steps(engine.quantizer.steps);
  const config::Binding* binding = find_binding(engine, alternatives, steps, tracing);
  if (binding && !has_shape_step(*binding)) {
    c.consumed = true;
    config::Binding match = *binding;
    show_binding_label(engine, match, LabelMode::kFired);
    fire_binding(engine, std::move(match));
    return Verdict::kSwallow;
  }
  if (has_binding_with_prefix(engine, alternatives)) {
    c.presses.push_back(press);
    live_match(engine);
    return Verdict::kSwallow;
  }
  if (c.edge_started) {
    cancel_capture(engine);
    return Verdict::kPass;
  }
  return Verdict::kSwallow;
}

Verdict key_down(Engine& engine, std::uint16_t code) {
  if (contains(engine.held_keys, code)) return Verdict::kSwallow;
  if (!engine.capture) {
    const std::optional<LeftChord>& chord = engine.left_chord;
    if (chord && !is_modifier_key(code) && code < kKeyCodeLimit && !chord->expired &&
        !chord->fired) {
      return chord_key(engine, code);
    }
    return Verdict::kPass;
  }
  Capture& c = *engine.capture;
  if (c.phase != CapturePhase::kCollecting || code >= kKeyCodeLimit) return Verdict::kPass;

  if (code == vk::kEscape) {
    c.phase = CapturePhase::kFinished;
    c.consumed = true;
    if (c.edge_started && c.held_buttons.empty()) {
      cancel_capture(engine);
      return Verdict::kPass;
    }
    engine.overlay->clear_trail();
    engine.overlay->hide_label();
    engine.label_text.reset();
    return Verdict::kSwallow;
  }
  const bool modifier = is_modifier_key(code);
  if (modifier && std::ranges::any_of(c.trigger_modifiers, [&](const Press& p) {
        const auto* key = std::get_if<config::KeyboardKey>(&p);
        return key && normalize_modifier(key->code) == normalize_modifier(code);
      })) {
    return Verdict::kPass;
  }
  const Press press = key_press(code);
  const bool prefix = has_binding_with_prefix(
      engine, build_alternatives(c, press, c.kind == CaptureKind::kTracing));
  if (!prefix && c.edge_started) return Verdict::kPass;
  c.presses.push_back(press);
  if (!modifier && prefix && !contains(engine.held_keys, code)) engine.held_keys.push_back(code);
  live_match(engine);
  return Verdict::kSwallow;
}

Verdict key_up(Engine& engine, std::uint16_t code) {
  const auto it = std::ranges::find(engine.held_keys, code);
  if (it == engine.held_keys.end()) return Verdict::kPass;
  engine.held_keys.erase(it);
  return Verdict::kSwallow;
}

}  // namespace

Verdict handle_input_event(Engine& engine, const InputEvent& event, bool injected) {
  // A zero wheel step is no turn; the hooks never send one.
  if (const auto* w = std::get_if<Wheel>(&event); w && w->step == 0) return Verdict::kPass;

  if (injected) {
    const Instant now = engine.clock->steady_now();
    if (const auto* down = std::get_if<MouseDown>(&event);
        down && take_skip_entry(engine.skip_list, ButtonEvent::kDown, down->btn, now)) {
      return Verdict::kPass;
    }
    if (const auto* up = std::get_if<MouseUp>(&event);
        up && take_skip_entry(engine.skip_list, ButtonEvent::kUp, up->btn, now)) {
      return Verdict::kPass;
    }
  }
  if (const std::optional<Verdict> verdict = route_to_panel(engine, event)) return *verdict;
  if (engine.paused) return Verdict::kPass;

  return std::visit(
      [&](const auto& ev) -> Verdict {
        using T = std::decay_t<decltype(ev)>;
        if constexpr (std::is_same_v<T, MouseDown>) {
          return mouse_down(engine, ev);
        } else if constexpr (std::is_same_v<T, MouseUp>) {
          return handle_button_up(engine, ev.btn);
        } else if constexpr (std::is_same_v<T, MouseMove>) {
          handle_pointer_move(engine, ev.x, ev.y);
          return Verdict::kPass;
        } else if constexpr (std::is_same_v<T, Wheel>) {
          return wheel(engine, ev);
        } else if constexpr (std::is_same_v<T, KeyDown>) {
          return key_down(engine, ev.code);
        } else {
          return key_up(engine, ev.code);
        }
      },
      event);
}

Verdict begin_capture_on_down(Engine& engine, MouseButton button, std::int32_t x, std::int32_t y) {
  if (button == MouseButton::kLeft && engine.uses_left_chords) {
    arm_left_chord(engine, x, y);
    return Verdict::kPass;
  }
  if (!contains(engine.trigger_buttons, button)) return Verdict::kPass;
  if (fullscreen_pause_now(engine)) return Verdict::kPass;
  std::optional<TargetWindow> target = engine.host->window_at_point(x, y);
  if (!target || engine.host->is_own_or_shell_window(*target)) return Verdict::kPass;
  if (in_recorder_area(engine.recorder_area, x, y) && engine.host->is_settings_window(*target)) {
    return Verdict::kPass;
  }
  if (is_target_excluded(engine.config, target->desktop, program_of(*target)))
    return Verdict::kPass;
  log_line(lt::kCaptureStarted, button_name(button), x, y, target_name(*target));
  start_capture(engine, config::MouseKey{button}, x, y, std::move(target));
  return Verdict::kSwallow;
}

void start_capture(Engine& engine, const Trigger& trigger, std::int32_t x, std::int32_t y,
                   std::optional<TargetWindow> target) {
  const auto* edge = std::get_if<config::EdgeStep>(&trigger);
  const bool edge_started = edge != nullptr;
  std::vector<Press> modifiers;
  if (!edge_started) {
    for (const std::uint16_t code : engine.host->pressed_modifiers()) {
      modifiers.push_back(key_press(code));
    }
  }
  engine.left_chord.reset();
  restart_stroke(engine, x, y);

  const Instant now = engine.clock->steady_now();
  engine.target = std::move(target);
  engine.variables = build_target_variables(engine, x, y);
  engine.cursor = {x, y};
  engine.label_anchor = engine.host->hint_anchor(x, y);
  engine.last_activity = now;

  engine.overlay->set_trail_color(engine.config.settings.trail.color_normal);
  engine.overlay->begin_trail(x, y);
  engine.label_text.reset();

  Capture capture;
  capture.trigger_modifiers = std::move(modifiers);
  capture.pressed_at = now;
  capture.origin = {x, y};
  capture.edge_started = edge_started;
  if (edge) {
    capture.edge_zone = edge->edge;
  } else {
    capture.trigger = std::get<config::MouseKey>(trigger).button;
  }
  engine.capture = std::move(capture);
}

bool floater_begin(Engine& engine, MouseButton button, std::int32_t x, std::int32_t y) {
  if (engine.paused || engine.capture || fullscreen_pause_now(engine)) return false;
  std::optional<TargetWindow> target = engine.host->foreground_window();
  if (!target || engine.host->is_own_or_shell_window(*target)) return false;
  if (is_target_excluded(engine.config, target->desktop, program_of(*target))) return false;
  log_line(lt::kFloaterCapture, x, y, button_name(button), target_name(*target));
  start_capture(engine, config::MouseKey{button}, x, y, std::move(target));
  engine.capture->from_floater = true;
  return true;
}

void replay_click(Engine& engine, MouseButton button, ButtonReplay replay) {
  const bool click = replay == ButtonReplay::kClick;
  const Instant now = engine.clock->steady_now();
  if (click && !admit_replay(engine.replay_times, now)) {
    log_line(lt::kReplayTooOften, button_name(button));
    return;
  }
  add_skip_entry(engine.skip_list, ButtonEvent::kDown, button, now);
  if (click) add_skip_entry(engine.skip_list, ButtonEvent::kUp, button, now);
  engine.host->replay_button(button, replay);
}

bool fullscreen_pause_now(Engine& engine) {
  const std::optional<TargetWindow> window = engine.host->fullscreen_foreground_window();
  return window && fullscreen_pause_applies(engine.config, program_of(*window));
}

}  // namespace tw::engine
