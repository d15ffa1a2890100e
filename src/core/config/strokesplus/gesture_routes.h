// The list steps of the other tool's importer that turn its records into
// ours: recorded strokes into trace or shape pattern integers, gestures into
// keyed records, an action's extra buttons, an application's match lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config/config/mouse_button.h"
#include "core/config/config/step.h"
#include "core/config/strokesplus/raw.h"
#include "core/gesture/recognition/geometry.h"

namespace tw::strokesplus {

using Stroke = std::vector<recognition::Point>;

// The lattice pattern of each stroke (cell 30) that is not a curved figure;
// one per stroke exactly when none is. A pattern may be empty.
std::vector<std::vector<std::int32_t>> trace_patterns_of_strokes(std::span<const Stroke> strokes);

// The stored templates of the first `n` strokes that have a shape sample.
std::vector<std::vector<std::int32_t>> shape_templates_of_strokes(std::span<const Stroke> strokes,
                                                                  std::uint64_t n);

struct KeyedGesture {
  std::string name;
  std::string key;                   // "sp-g" and the gesture's running number
  std::optional<config::Step> step;  // none when the strokes give neither route a step
  friend bool operator==(const KeyedGesture&, const KeyedGesture&) = default;
};

using GestureConverter = std::function<std::optional<config::Step>(const RawGesture&)>;

// Numbers every gesture from `start` + 1 on, then keeps the named ones with
// their converted step; unnamed gestures leave gaps in the numbers.
std::vector<KeyedGesture> keyed_raw_gestures(std::span<const RawGesture> gestures,
                                             std::uint64_t start, const GestureConverter& convert);

// The buttons `action` holds besides `trigger`, in the order left, middle,
// right, X1, X2.
std::vector<config::MouseButton> held_button_codes(const RawAction& action,
                                                   config::MouseButton trigger);

// "Field = value" for each window-match field with a value, " (regex)"
// appended to regular expressions, in the file's field order.
std::vector<std::string> window_match_lines(const RawApp& app);

}  // namespace tw::strokesplus
