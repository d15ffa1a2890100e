// The analysis of the other tool's settings file: the plan of gestures,
// scopes and bindings the user reviews before anything is imported. It
// never touches the configuration.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/config/config/step.h"
#include "core/config/strokesplus/binding_analysis.h"
#include "core/config/strokesplus/plan.h"
#include "core/config/strokesplus/raw.h"

namespace tw::strokesplus {

// The plan of a settings file's bytes. Fails (kInvalidArgument) with the
// JSON reader's text and position, "not a StrokesPlus.net configuration"
// for a document that is not an object holding both "GlobalApplication" and
// "Gestures", or the record reader's message. The reader's nesting limit
// (127 levels) bounds every walk of kept values.
[[nodiscard]] Result<Plan> sp_analyze(std::string_view bytes);

// The pattern step of a recorded gesture: one trace when every stroke of at
// least two points gives the same lattice path of two points or more, else
// a shape of the first five strokes that sample; none when neither works.
std::optional<config::Step> convert_raw_gesture(const RawGesture& gesture);

// The gestures keyed by position ("sp-g1" first) and filed by name; unnamed
// ones are skipped, and of two with one name the later stays.
std::map<std::string, KeyedGesture, std::less<>> gesture_library_map(
    std::span<const RawGesture> gestures);

// Where the application's scope applies, its match rule as text, and why it
// has no target when it has none.
struct Classification {
  std::optional<Target> target;
  std::string rule;
  std::vector<Note> notes;
};
Classification classify_app(const RawApp& app);

// The application's match fields as "Field = value" lines joined by "; ".
std::string describe_window_match(const RawApp& app);

}  // namespace tw::strokesplus
