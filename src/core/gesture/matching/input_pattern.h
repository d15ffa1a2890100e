// What the user did, as a pattern: the input pattern built from a gesture's
// trigger, later presses and stroke, and the equality of a configured step
// with an input step. Strokes are matched by the candidate rules instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/config/config/step.h"

namespace tw {

// Builds [trigger, presses…] with one `trace` step (empty points) for the
// stroke, placed before the press at `stroke_position` (the number of
// presses made before the stroke) or at the end. The trigger is an `edge`
// step of mask `trigger` when `trigger_is_edge`, else a press of mouse
// button `trigger` (0 left … 4 x2).
std::vector<config::Step> build_input_pattern(bool trigger_is_edge, std::uint8_t trigger,
                                              std::span<const config::StepKey> later_presses,
                                              bool stroke_drawn, std::size_t stroke_position);

// Tells whether an input step satisfies a configured step: equal presses
// (left and right modifier keys equal their generic key), equal edges, any
// vertical wheel press for a non-horizontal `wheel` step, long presses.
// `trace` and `shape` steps equal nothing; a wheel press of 0 notches is no
// wheel turn.
bool step_equals(const config::Step& pattern_step, const config::Step& input_step);

}  // namespace tw
