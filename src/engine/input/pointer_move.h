// Pointer moves: the hand-back of a button held still, the jitter and
// start thresholds, stroke growth with the trail and the label preview,
// too-long strokes, and the edge dwell while idle. Moves always pass.
#pragma once

#include <cstdint>
#include <span>

#include "core/config/config/binding.h"
#include "core/gesture/recognition/geometry.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Handles a move to (x, y), with or without a capture.
void handle_pointer_move(Engine& engine, std::int32_t x, std::int32_t y);

// Feeds (x, y) into the stroke; `draw` lets the trail follow it.
void extend_stroke(Engine& engine, std::int32_t x, std::int32_t y, bool draw);

// Shows the candidate's name, else the arrows of `steps`, else nothing.
void update_label_preview(Engine& engine, const config::Binding* candidate,
                          std::span<const recognition::GridStep> steps);

}  // namespace tw::engine
