// One action of the other tool as a binding proposal of the import plan: its
// trigger rebuilt as a pattern, its action converted, and the notes or the
// reason that keep it from being imported as it is.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config/mouse_button.h"
#include "core/config/strokesplus/gesture_routes.h"
#include "core/config/strokesplus/plan.h"
#include "core/config/strokesplus/raw.h"

namespace tw::strokesplus {

// What one analysis of a settings file keeps while it runs.
struct AnalysisContext {
  bool allow_gesture_regions = false;
  std::optional<config::MouseButton> stroke_button;
  std::optional<config::MouseButton> secondary_stroke_button;
  // The file's gestures by name, the later of two with one name kept.
  std::map<std::string, KeyedGesture, std::less<>> library;
  std::vector<std::string> used_library_ids;  // in the order bindings named them
  std::uint64_t scope_counter = 0;
  std::uint64_t binding_counter = 0;
};

// The button of a single-bit flag value: bit 20 left, 21 right, 22 middle,
// 23 X1, 24 X2. None for zero, several bits or another bit.
std::optional<config::MouseButton> stroke_button_of(std::int64_t flags);

// The proposal for `action`, numbered by the context's binding counter. A
// scope without a target, or the desktop scope, changes what can be offered.
BindingItem analyze_binding(AnalysisContext& context, const RawAction& action,
                            bool scope_has_target, bool scope_is_desktop);

// The action as the other tool holds it: a script's text, or one line per
// step in `Sequence` order (ties in list order) joined by line feeds.
std::string action_source(const RawAction& action);

// `script` without comments outside its string literals (a block comment
// leaves one space), its words joined by single spaces.
std::string normalise_script(std::string_view script);

}  // namespace tw::strokesplus
