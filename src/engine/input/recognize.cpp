/*
 * Settles what a capture meant, at a button release or while it still grows. On a release,
 * handle_button_up moves the capture out of the engine, and finish_capture matches its presses and
 * steps, retries on corner steps, then fires, replays the click or reports the gesture
 * unrecognised. live_match runs the same search on the capture still in the engine and either
 * fires early or refreshes the preview. Points, quantiser steps and target stay in the engine
 * throughout. end_trail drops the target, so it follows matching and firing.
 */
#include "engine/input/recognize.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "core/config/i18n/translate.h"
#include "core/gesture/matching/binding_matcher.h"
#include "core/gesture/matching/input_pattern.h"
#include "core/gesture/recognition/corners.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/trace_pattern.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/chord/chord_seam.h"
#include "engine/input/alternatives.h"
#include "engine/input/fire.h"
#include "engine/input/handler.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_move.h"
#include "engine/input/thresholds.h"
#include "engine/state/label.h"
#include "engine/state/lifecycle.h"
#include "engine/stroke/point_list.h"

namespace tw::engine {

namespace lt = logtext::engine;
using config::MouseButton;

namespace {

constexpr std::string_view kUnrecognizedKey = "overlay.unrecognized";
constexpr std::string_view kUnrecognizedArrowsKey = "overlay.unrecognized_arrows";

std::string text_or_key(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

std::string display_text(const config::Binding& binding) {
  if (binding.name_key) {
    if (auto text = i18n::lookup_text(*binding.name_key)) return std::string(*text);
  }
  return binding.name;
}

// No presses, or for an edge capture only the trigger button held after it.
bool only_trigger_presses(const Capture& c) {
  if (c.presses.empty()) return true;
  return c.edge_started && c.held_trigger_button && c.presses.size() == 1 &&
         c.presses[0] == button_press(*c.held_trigger_button);
}

// True for an empty list too, so a side button held alone can count as a long press; a single
// mouse button or ordinary key among the presses makes it false.
bool all_modifier_keys(const std::vector<Press>& presses) {
  return std::ranges::all_of(presses, [](const Press& p) {
    const auto* key = std::get_if<config::KeyboardKey>(&p);
    return key && is_modifier_key(key->code);
  });
}

// The capture has already left the engine, so finish_capture fires with no capture in progress.
// live_match sets kFinished when it fires, which leaves just the sample and the trail to settle.
void end_taken_capture(Engine& engine, Capture capture) {
  switch (capture.phase) {
    case CapturePhase::kCollecting:
      finish_capture(engine, std::move(capture));
      break;
    case CapturePhase::kFinished:
      log_shape_sample(engine, capture.kind == CaptureKind::kTracing);
      end_trail(engine, LabelAtEnd::kKeep);
      break;
    case CapturePhase::kHandedBack:
    case CapturePhase::kTooLong:
      break;
  }
}

Capture take_capture(Engine& engine) {
  // Needs a running capture. Moving the value out leaves the optional engaged, so the reset is
  // what ends the capture for the rest of the engine.
  Capture taken = std::move(*engine.capture);
  engine.capture.reset();
  return taken;
}

void show_unrecognized_label(Engine& engine, std::span<const recognition::GridStep> steps) {
  const config::Label& label = engine.config.settings.label;
  if (!label.show) return;
  const std::string arrows = label.arrows ? recognition::arrow_text(steps) : std::string();
  std::string text = arrows.empty() ? text_or_key(kUnrecognizedKey)
                                    : i18n::translate(kUnrecognizedArrowsKey, {{"arrows", arrows}});
  show_label_text(engine, std::move(text), label.color_normal, label_duration(label.hold_ms));
}

}  // namespace

const config::Binding* find_binding(const Engine& engine, std::span<const Pattern> alternatives,
                                    std::span<const recognition::GridStep> steps,
                                    bool with_points) {
  const ActiveScopes scopes = current_scopes(engine);
  std::optional<std::span<const recognition::Point>> points;
  if (with_points) points = std::span<const recognition::Point>(engine.points);
  // Order is priority: the first alternative with a match wins, even if a later one would match
  // too.
  for (const Pattern& alt : alternatives) {
    if (auto outcome = match_bindings(scopes, alt, steps, points)) return outcome->binding;
  }
  return nullptr;
}

namespace {

bool corner_retry_applies(const Capture& capture) {
  return capture.kind != CaptureKind::kPressing && !capture.consumed && !capture.edge_started;
}

}  // namespace

CornerRetry corner_retry(const Engine& engine, const Capture& capture,
                         std::span<const Pattern> alternatives,
                         std::span<const recognition::GridStep> steps) {
  if (!corner_retry_applies(capture)) return {};
  CornerRetry out;
  out.corner_steps = recognition::find_corner_steps(
      engine.points, static_cast<double>(engine.config.settings.min_stroke_px));
  out.binding = rematch_by_corners(current_scopes(engine), alternatives, steps, out.corner_steps);
  return out;
}

const config::Binding* preview_corner_match(Engine& engine, std::span<const Pattern> alternatives,
                                            std::span<const recognition::GridStep> steps) {
  Capture& c = *engine.capture;
  if (!corner_retry_applies(c)) return nullptr;
  const Instant now = engine.clock->steady_now();
  // With calls at 0, 5 and 16 ms and the same presses, the one at 5 reuses the result of 0, even
  // if that was no match, and the one at 16 retries. A changed number of presses retries at once.
  if (!c.preview_retry_at || now - *c.preview_retry_at >= kPreviewRetryInterval ||
      c.preview_retry_presses != c.presses.size()) {
    const config::Binding* match = corner_retry(engine, c, alternatives, steps).binding;
    c.preview_retry_at = now;
    c.preview_retry_presses = c.presses.size();
    // Kept as a copy, so the match stays valid if the configuration is replaced between steps. The
    // pointer returned below points into the capture and is good until the next retry or the
    // capture's end.
    c.preview_retry_match = match ? std::optional(*match) : std::nullopt;
  }
  return c.preview_retry_match ? &*c.preview_retry_match : nullptr;
}

void show_binding_label(Engine& engine, const config::Binding& binding, LabelMode mode) {
  const bool forced = mode == LabelMode::kFired;
  const config::Label& label = engine.config.settings.label;
  if (!label.show || binding.hide_label) return;
  std::string text = display_text(binding);
  // Unchanged preview text needs no new draw. A fired binding goes on regardless, since its label
  // must gain a deadline to outlive the trail.
  if (!forced && engine.label_text == text) return;
  show_label_text(engine, std::move(text), label.color_normal,
                  forced ? std::optional(label_duration(label.hold_ms)) : std::nullopt);
}

void end_trail(Engine& engine, LabelAtEnd label) {
  // kKeep alone does not save a label: a preview has no deadline and is hidden with the trail,
  // while a fired binding's label has one and is shown again once the trail is cleared.
  if (label == LabelAtEnd::kHide || !engine.label_text || !engine.label_deadline) {
    if (engine.config.settings.trail.fade_out) {
      engine.overlay->fade_trail();
    } else {
      engine.overlay->clear_trail();
    }
    engine.overlay->hide_label();
    engine.label_text.reset();
  } else {
    engine.overlay->clear_trail();
    reshow_label(engine);
  }
  engine.target.reset();
}

void log_shape_sample(Engine& engine, bool stroke_drawn) {
  if (!engine.shape_samples || !stroke_drawn) return;
  if (auto sample = recognition::make_shape_sample(engine.points)) {
    engine.host->submit_shape_samples(recognition::sample_to_template(*sample));
  }
}

Verdict handle_button_up(Engine& engine, MouseButton button) {
  // Checked before anything else. One entry pays for one release, so the same button's next
  // release is judged normally.
  if (auto it = std::ranges::find(engine.swallowed_ups, button); it != engine.swallowed_ups.end()) {
    engine.swallowed_ups.erase(it);
    return Verdict::kSwallow;
  }
  if (button == MouseButton::kLeft && engine.left_chord) return chord_release(engine);
  if (!engine.capture) return Verdict::kPass;
  Capture& c = *engine.capture;

  // The release passes too, so that it follows the press that was handed back. Releases of other
  // buttons pass without ending the capture.
  if (c.phase == CapturePhase::kHandedBack) {
    if (button == capture_button(c)) {
      engine.capture.reset();
      engine.overlay->clear_trail();
    }
    return Verdict::kPass;
  }
  // An edge capture ends with its last held button, not with a trigger. With left and right held,
  // the first release is just swallowed and the second ends the capture and sets the latch.
  if (c.edge_started) {
    const auto it = std::ranges::find(c.held_buttons, button);
    if (it == c.held_buttons.end()) return Verdict::kPass;
    c.held_buttons.erase(it);
    if (c.held_buttons.empty()) {
      end_taken_capture(engine, take_capture(engine));
      engine.edge_latch = true;
    }
    return Verdict::kSwallow;
  }
  if (button != c.trigger) {
    const auto it = std::ranges::find(c.held_buttons, button);
    if (it == c.held_buttons.end()) return Verdict::kPass;
    c.held_buttons.erase(it);
    return Verdict::kSwallow;
  }
  end_taken_capture(engine, take_capture(engine));
  return Verdict::kSwallow;
}

void finish_capture(Engine& engine, Capture c) {
  const bool tracing = c.kind == CaptureKind::kTracing;
  const Instant now = engine.clock->steady_now();
  log_shape_sample(engine, tracing);
  const std::vector<recognition::GridStep> steps =
      recognition::simplify_steps(engine.quantizer.steps);
  std::vector<Pattern> alternatives = build_alternatives(c, std::nullopt, tracing);

  const bool side_button = c.trigger == MouseButton::kX1 || c.trigger == MouseButton::kX2;
  if (!c.edge_started && side_button && !tracing && all_modifier_keys(c.presses) &&
      now - c.pressed_at >= std::chrono::milliseconds(engine.config.settings.long_press_ms)) {
    // Long-press patterns go ahead of the plain ones, since find_binding takes the first match.
    // Alternatives A and B become A+long, B+long, A, B: a long-press binding wins, and without one
    // the plain binding still fires however long the button was held.
    std::vector<Pattern> long_press;
    long_press.reserve(alternatives.size() * 2);
    for (Pattern alt : alternatives) {
      alt.emplace_back(std::in_place_type<config::LongPressStep>);
      long_press.push_back(std::move(alt));
    }
    long_press.insert(long_press.end(), alternatives.begin(), alternatives.end());
    alternatives = std::move(long_press);
  }

  // The check comes first so that the points are not turned into text for a log that is off.
  if (trace_log_enabled()) log_line(lt::kTraceCoordinates, points_text(engine.points));

  const config::Binding* binding = find_binding(engine, alternatives, steps, tracing);
  std::vector<recognition::GridStep> corner_steps;
  if (!binding) {
    CornerRetry retry = corner_retry(engine, c, alternatives, steps);
    corner_steps = std::move(retry.corner_steps);
    binding = retry.binding;
    if (binding) log_line(lt::kCornerRetryHit, step_text(steps), step_text(corner_steps));
  }

  if (!binding) {
    // A consumed capture that matches nothing ends quietly, with no replayed click and no
    // unrecognised label.
    if (c.consumed) return end_trail(engine, LabelAtEnd::kKeep);
    if (c.from_floater && !tracing && c.presses.empty())
      return end_trail(engine, LabelAtEnd::kHide);
    // Nothing was drawn or pressed beyond the trigger, so this was a plain click and is given
    // back.
    if (!tracing && only_trigger_presses(c)) {
      // An edge capture without a held trigger button has no click to give back.
      if (const std::optional<MouseButton> button = capture_button(c)) {
        const auto held =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - c.pressed_at).count();
        log_line(lt::kClickReplayed, button_name(*button), held);
        replay_click(engine, *button, ButtonReplay::kClick);
      }
      return end_trail(engine, LabelAtEnd::kHide);
    }
    log_line(lt::kUnrecognized, step_text(steps), step_text(corner_steps), c.presses.size());
    // The order matters: end_trail hides whatever label is up, so the unrecognised label has to be
    // shown after it.
    end_trail(engine, LabelAtEnd::kHide);
    show_unrecognized_label(engine, steps);
    return;
  }

  // A consumed capture with nothing added to its trigger must not fire the bare trigger's binding
  // at the release.
  if (c.consumed && steps.empty() && only_trigger_presses(c))
    return end_trail(engine, LabelAtEnd::kKeep);
  config::Binding match = *binding;  // firing may replace the configuration
  log_line(lt::kMatchInScope, match.name, first_scope_name(engine));
  show_binding_label(engine, match, LabelMode::kFired);
  fire_binding(engine, std::move(match));
  end_trail(engine, LabelAtEnd::kKeep);
}

void live_match(Engine& engine) {
  if (!engine.capture) return;
  const Capture& c = *engine.capture;
  const bool tracing = c.kind == CaptureKind::kTracing;
  const std::vector<Pattern> alternatives = build_alternatives(c, std::nullopt, tracing);
  const std::vector<recognition::GridStep> steps =
      recognition::simplify_steps(engine.quantizer.steps);
  const config::Binding* binding = find_binding(engine, alternatives, steps, tracing);

  // A binding with a shape step waits for the release, even with execute_on_match set.
  if (binding && binding->execute_on_match && !has_shape_step(*binding)) {
    config::Binding match = *binding;
    log_line(lt::kMatchOnRecognition, match.name);
    // Set before firing, so that the release finds a finished capture and does not match and fire
    // a second time.
    engine.capture->phase = CapturePhase::kFinished;
    show_binding_label(engine, match, LabelMode::kFired);
    fire_binding(engine, std::move(match));
    // The capture is looked up again because firing may have ended it. An edge capture with no
    // button held has no release to come, so it is closed here the way handle_button_up would
    // close it.
    if (engine.capture && engine.capture->edge_started && engine.capture->held_buttons.empty()) {
      log_shape_sample(engine, tracing);
      engine.capture.reset();
      end_trail(engine, LabelAtEnd::kKeep);
      engine.edge_latch = true;
    }
    return;
  }
  if (!binding) binding = preview_corner_match(engine, alternatives, steps);
  update_label_preview(engine, binding, steps);
}

void fire_edge_trigger(Engine& engine, std::uint8_t zone, const zones::Rect& monitor,
                       std::int32_t x, std::int32_t y) {
  start_capture(engine, config::EdgeStep{zone}, x, y, engine.host->window_at_point(x, y));
  engine.capture->armed_rect = monitor;
  const Pattern input = build_input_pattern(config::EdgeStep{zone}, {}, false, 0);
  const std::span<const Pattern> alternatives(&input, 1);
  if (const config::Binding* binding = find_binding(engine, alternatives, {}, false)) {
    config::Binding match = *binding;
    log_line(lt::kMatchAtEdge, match.name, zones::zone_log_name(zone));
    show_binding_label(engine, match, LabelMode::kFired);
    fire_binding(engine, std::move(match));
    cancel_capture(engine);
    return;
  }
  // Without a binding for the edge alone, the capture is worth keeping just when some binding
  // starts with this edge step and goes on from there.
  if (!has_binding_with_prefix(engine, alternatives)) cancel_capture(engine);
}

}  // namespace tw::engine
