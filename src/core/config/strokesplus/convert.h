// Turns an action of the other tool that is a list of method calls into one
// action of ours, into nothing, or into the reason it cannot be imported.
#pragma once

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "core/base/json/value.h"
#include "core/config/config/action.h"
#include "core/config/strokesplus/plan.h"
#include "core/config/strokesplus/raw.h"

namespace tw::strokesplus {

// The action does nothing (no active step, or only waits).
struct NoAction {
  friend bool operator==(const NoAction&, const NoAction&) = default;
};

// The first step that cannot be imported, and why ("sp.reason.method" with
// the method's name and the like).
struct NotConvertible {
  Note note;
  friend bool operator==(const NotConvertible&, const NotConvertible&) = default;
};

struct Converted {
  std::vector<Note> notes;  // what the user should check, in step order
  config::Action action;
  friend bool operator==(const Converted&, const Converted&) = default;
};

using Conversion = std::variant<NoAction, NotConvertible, Converted>;

// Converts the active steps in `Sequence` order (ties in list order). Method
// names are matched exactly; parameters by name with ASCII case ignored, the
// first match counting. Key presses, pauses and typed text are joined into
// one key sequence, or into a Lua script when text is typed between them;
// anything else must stand alone.
Conversion convert_steps(std::span<const RawStep> steps);

// The value of the step's first parameter named `name` (ASCII case
// ignored); nullptr when there is none.
const json::Value* param_value(const RawStep& step, std::string_view name);

}  // namespace tw::strokesplus
