// Deciding what a gesture was: releases, the match at the end of a capture
// and the live match after each new step, the corner retry, the edge
// trigger, and the label and trail at the end. Engine thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/config/config/binding.h"
#include "core/config/config/mouse_button.h"
#include "core/gesture/recognition/geometry.h"
#include "core/gesture/zones/edge_zones.h"
#include "engine/input/alternatives.h"
#include "engine/input/input_event.h"
#include "engine/state/engine.h"

namespace tw::engine {

// A button release.
Verdict handle_button_up(Engine& engine, config::MouseButton button);

// Recognises a capture taken out of the engine at its release and fires,
// replays the click or reports it unrecognised.
void finish_capture(Engine& engine, Capture capture);

// After the running capture gained a step: fires an `execute_on_match`
// binding at once, else updates the label preview.
void live_match(Engine& engine);

// Starts an edge capture at (x, y) for the dwell on `zone` of `monitor`,
// fires a binding of that edge alone, or keeps the capture armed while
// some binding continues from the edge.
void fire_edge_trigger(Engine& engine, std::uint8_t zone, const zones::Rect& monitor,
                       std::int32_t x, std::int32_t y);

// The first match over `alternatives` in the current scopes (the stroke
// points go along when `with_points`), borrowed from the configuration.
const config::Binding* find_binding(const Engine& engine, std::span<const Pattern> alternatives,
                                    std::span<const recognition::GridStep> steps, bool with_points);

struct CornerRetry {
  std::vector<recognition::GridStep> corner_steps;  // empty: no retry
  const config::Binding* binding = nullptr;
};

// Matches the stroke again on its corner steps; no retry for a capture
// without stroke, a consumed one or an edge capture.
CornerRetry corner_retry(const Engine& engine, const Capture& capture,
                         std::span<const Pattern> alternatives,
                         std::span<const recognition::GridStep> steps);

// corner_retry's match for the label preview, run at most once per display
// frame: within a frame of the last retry (and with the same presses) that
// retry's match stands. The release always retries afresh.
const config::Binding* preview_corner_match(Engine& engine, std::span<const Pattern> alternatives,
                                            std::span<const recognition::GridStep> steps);

// How a binding's label is shown: as the preview while the gesture grows
// (only when its text changes, with no deadline), or for a binding that
// fired (again even when shown, for the label duration).
enum class LabelMode : std::uint8_t { kPreview, kFired };

// Shows the binding's name as the label unless labels are off or the
// binding hides it.
void show_binding_label(Engine& engine, const config::Binding& binding, LabelMode mode);

// Whether a label with a deadline outlives the trail.
enum class LabelAtEnd : std::uint8_t { kHide, kKeep };

// Ends the trail (fading when set) and drops the target; the label goes
// with it unless `label` keeps one that has a deadline.
void end_trail(Engine& engine, LabelAtEnd label);

// With the shape-sample switch on and a stroke drawn, hands its sample to the host.
void log_shape_sample(Engine& engine, bool stroke_drawn);

}  // namespace tw::engine
