#include "engine/input/pointer_move.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "core/config/i18n/translate.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/trace_pattern.h"
#include "core/gesture/zones/edge_zones.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/input/alternatives.h"
#include "engine/input/handler.h"
#include "engine/input/input_event.h"
#include "engine/input/recognize.h"
#include "engine/input/thresholds.h"
#include "engine/state/label.h"
#include "engine/state/lifecycle.h"
#include "engine/stroke/point_list.h"

namespace tw::engine {

namespace lt = logtext::engine;
using config::MouseButton;

namespace {

constexpr std::string_view kTooLongKey = "overlay.gesture_too_long";

// The button of a capture that is a bare press so far: a button capture
// without presses, or an edge capture whose only press is its held trigger
// button.
std::optional<MouseButton> bare_press_button(const Capture& c) {
  if (!c.edge_started) return c.presses.empty() ? std::optional(c.trigger) : std::nullopt;
  if (c.held_trigger_button && c.presses.size() == 1 &&
      c.presses[0] == button_press(*c.held_trigger_button)) {
    return c.held_trigger_button;
  }
  return std::nullopt;
}

// Whether a press held still past the timeout stays a gesture: modifiers
// held at its start that some binding continues with, or a side button
// that some binding holds as a long press.
bool keeps_still_press(const Engine& engine, const Capture& c) {
  std::vector<Pattern> alternatives = build_alternatives(c, std::nullopt, false);
  if (!c.trigger_modifiers.empty() &&
      has_binding_with_prefix(engine, std::span(alternatives).first(1))) {
    return true;
  }
  if (c.edge_started || (c.trigger != MouseButton::kX1 && c.trigger != MouseButton::kX2)) {
    return false;
  }
  for (Pattern& alt : alternatives) alt.emplace_back(std::in_place_type<config::LongPressStep>);
  return has_binding_with_prefix(engine, alternatives);
}

void hand_back(Engine& engine, Capture& c, MouseButton button) {
  log_line(lt::kHandedBackToDrag, button_name(button), engine.config.settings.drag_timeout_ms);
  c.phase = CapturePhase::kHandedBack;
  if (c.edge_started) {
    c.held_buttons.clear();
    engine.edge_latch = true;
  }
  engine.overlay->clear_trail();
  engine.target.reset();
  replay_click(engine, button, ButtonReplay::kPress);
}

// How far (x, y) lies inward from the farthest armed edge of `r`.
std::int64_t inward_from_edges(std::uint8_t mask, const zones::Rect& r, std::int32_t x,
                               std::int32_t y) {
  const std::int64_t right = std::int64_t{r.x} + r.width - 1;
  const std::int64_t bottom = std::int64_t{r.y} + r.height - 1;
  std::int64_t far = 0;
  if (mask & zones::kZoneTop) far = std::max(far, std::int64_t{y} - r.y);
  if (mask & zones::kZoneBottom) far = std::max(far, bottom - y);
  if (mask & zones::kZoneLeft) far = std::max(far, std::int64_t{x} - r.x);
  if (mask & zones::kZoneRight) far = std::max(far, right - x);
  return far;
}

void move_edge_capture(Engine& engine, Capture& c, std::int32_t x, std::int32_t y) {
  const zones::Rect armed = c.armed_rect.value_or(engine.overlay->bounds());
  const bool nothing_held = c.presses.empty() && c.held_buttons.empty();
  if (inward_from_edges(c.edge_zone, armed, x, y) <= kEdgeReachPx) {
    if (nothing_held && zones::monitor_for_point(x, y, engine.monitors) != armed) {
      return cancel_capture(engine);
    }
  } else if (nothing_held) {
    return cancel_capture(engine);
  }
  const bool grows = c.kind == CaptureKind::kTracing ||
                     has_binding_with_prefix(engine, build_alternatives(c, std::nullopt, true));
  if (grows) extend_stroke(engine, x, y, !c.presses.empty());
}

void too_long(Engine& engine, std::int32_t x, std::int32_t y) {
  Capture& c = *engine.capture;
  c.phase = CapturePhase::kTooLong;
  const bool stays = !(c.edge_started && c.held_buttons.empty());
  if (stays) {
    engine.overlay->clear_trail();
    engine.target.reset();
  } else {
    cancel_capture(engine);
  }
  engine.overlay->hide_label();
  engine.label_text.reset();
  engine.label_deadline.reset();

  const config::Settings& settings = engine.config.settings;
  if (settings.label.show) {
    show_label_text(engine, std::string(i18n::lookup_text(kTooLongKey).value_or(kTooLongKey)),
                    settings.label.color_normal, kTooLongLabel);
  }
  bool bomb = false;
  if (stays && settings.scribble_bomb) {
    const Instant now = engine.clock->steady_now();
    const bool spaced = !engine.last_bomb || now - *engine.last_bomb >= kBombSpacing;
    if (spaced && !engine.host->fullscreen_foreground_window()) {
      engine.last_bomb = now;
      engine.host->start_effect(kBombEffect, x, y);
      bomb = true;
    }
  }
  log_line(lt::kTooLong, kMaxStrokeSteps, bomb ? lt::kScribbleBombSuffix : std::string_view());
}

void preview(Engine& engine) {
  const Capture& c = *engine.capture;
  const std::vector<Pattern> alternatives = build_alternatives(c, std::nullopt, true);
  const std::vector<recognition::GridStep> steps =
      recognition::simplify_steps(engine.quantizer.steps);
  const config::Binding* binding = find_binding(engine, alternatives, steps, true);
  if (!binding) binding = preview_corner_match(engine, alternatives, steps);
  update_label_preview(engine, binding, steps);
}

void move_without_capture(Engine& engine, std::int32_t x, std::int32_t y) {
  if (engine.left_chord && !engine.left_chord->moved &&
      chebyshev_px(x, y, engine.left_chord->position.x, engine.left_chord->position.y) >
          jitter_px(engine.config.settings.min_stroke_px)) {
    engine.left_chord->moved = true;
  }
  if (engine.trigger_edges.empty()) return;
  const std::optional<zones::ZoneHit> hit = zones::edge_zone_at(x, y, engine.monitors);
  if (engine.edge_latch) {
    if (!hit) engine.edge_latch = false;
    return;
  }
  if (!hit || std::ranges::find(engine.trigger_edges, hit->mask) == engine.trigger_edges.end()) {
    engine.edge_dwell.reset();
    return;
  }
  const Instant now = engine.clock->steady_now();
  std::optional<EdgeDwell>& dwell = engine.edge_dwell;
  if (!dwell || dwell->zone != hit->mask || dwell->monitor != hit->monitor) {
    dwell = EdgeDwell{now, hit->mask, hit->monitor};
    return;
  }
  if (now - dwell->since < kEdgeDwell || fullscreen_pause_now(engine)) return;
  const EdgeDwell fired = *dwell;
  dwell.reset();
  fire_edge_trigger(engine, fired.zone, fired.monitor, x, y);
}

}  // namespace

void handle_pointer_move(Engine& engine, std::int32_t x, std::int32_t y) {
  if (engine.capture && engine.capture->phase == CapturePhase::kTooLong) return;
  engine.cursor = {x, y};
  if (!engine.capture) return move_without_capture(engine, x, y);

  Capture& c = *engine.capture;
  const config::Settings& settings = engine.config.settings;
  if (c.phase == CapturePhase::kCollecting && c.kind == CaptureKind::kPressing && !c.moved &&
      !c.consumed && !c.from_floater) {
    if (const std::optional<MouseButton> button = bare_press_button(c)) {
      const auto held = engine.clock->steady_now() - c.pressed_at;
      if (held > std::chrono::milliseconds(settings.drag_timeout_ms) &&
          !keeps_still_press(engine, c)) {
        return hand_back(engine, c, *button);
      }
    }
  }

  switch (c.phase) {
    case CapturePhase::kCollecting: {
      const std::int64_t distance = chebyshev_px(x, y, c.origin.x, c.origin.y);
      if (distance > jitter_px(settings.min_stroke_px)) c.moved = true;
      if (distance > start_threshold_px(settings.min_stroke_px)) c.started = true;
      if (c.edge_started) return move_edge_capture(engine, c, x, y);
      return extend_stroke(engine, x, y, true);
    }
    case CapturePhase::kFinished:
      if (c.kind == CaptureKind::kTracing && settings.trail.show) {
        engine.overlay->extend_trail(x, y);
      }
      return;
    case CapturePhase::kHandedBack:
    case CapturePhase::kTooLong:
      return;
  }
}

void extend_stroke(Engine& engine, std::int32_t x, std::int32_t y, bool draw) {
  recognition::StrokeQuantizer& q = engine.quantizer;
  const std::size_t steps_before = q.steps.size();
  const recognition::GridStep last_before = steps_before ? q.steps.back() : recognition::GridStep{};
  const recognition::Point p{static_cast<double>(x), static_cast<double>(y)};
  q.push_point(p);
  if (q.steps.size() > kMaxStrokeSteps) {
    if (engine.capture) too_long(engine, x, y);
    return;
  }
  append_stroke_point(engine.points, p);
  if (engine.capture && draw && engine.capture->started && engine.config.settings.trail.show) {
    engine.overlay->extend_trail(x, y);
  }

  const bool new_step = q.steps.size() != steps_before;
  const bool grew = !new_step && steps_before && q.steps.back() != last_before;
  if (!new_step && !grew) {
    if (chebyshev_px(x, y, engine.preview_point.x, engine.preview_point.y) < kPreviewSpacingPx) {
      return;
    }
    engine.preview_point = {x, y};
    if (engine.capture && engine.capture->kind == CaptureKind::kTracing &&
        engine.capture->phase == CapturePhase::kCollecting) {
      preview(engine);
    }
    return;
  }
  if (new_step && engine.capture && engine.capture->kind == CaptureKind::kPressing) {
    engine.capture->kind = CaptureKind::kTracing;
    engine.capture->trace_position = engine.capture->presses.size();
  }
  engine.preview_point = {x, y};
  live_match(engine);
}

void update_label_preview(Engine& engine, const config::Binding* candidate,
                          std::span<const recognition::GridStep> steps) {
  if (!engine.capture) return;
  const config::Label& label = engine.config.settings.label;
  if (candidate && label.show && !candidate->hide_label) {
    return show_binding_label(engine, *candidate, LabelMode::kPreview);
  }
  const Capture& c = *engine.capture;
  if (c.moved && !steps.empty() && (!c.edge_started || !c.presses.empty()) && label.arrows) {
    std::string text = recognition::arrow_text(steps);
    if (engine.label_text != text) {
      show_label_text(engine, std::move(text), label.color_normal, std::nullopt);
    }
    return;
  }
  if (engine.label_text) {
    engine.overlay->hide_label();
    engine.label_text.reset();
  }
}

}  // namespace tw::engine
