// What the user did, as a pattern: the input pattern built from a gesture's
// trigger, later presses and stroke, and the equality of a configured step
// with an input step. Strokes are matched by the candidate rules instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "core/config/config/step.h"

namespace tw {

// What began a gesture: a mouse button, or the edge zones (a zone mask) the
// pointer dwelt on.
using Trigger = std::variant<config::MouseKey, config::EdgeStep>;

// Builds [trigger, presses…] with one `trace` step (empty points) for the
// stroke, placed before the press at `stroke_position` (the number of
// presses made before the stroke) or at the end. The trigger becomes a
// press of its button or its `edge` step.
std::vector<config::Step> build_input_pattern(const Trigger& trigger,
                                              std::span<const config::StepKey> later_presses,
                                              bool stroke_drawn, std::size_t stroke_position);

// Tells whether an input step satisfies a configured step: equal presses
// (left and right modifier keys equal their generic key), equal edges, any
// vertical wheel press for a non-horizontal `wheel` step, long presses.
// `trace` and `shape` steps equal nothing; a wheel press of 0 notches is no
// wheel turn.
bool step_equals(const config::Step& pattern_step, const config::Step& input_step);

}  // namespace tw
