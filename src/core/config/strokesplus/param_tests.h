// Questions the importer of the other gesture tool's settings asks of one
// parameter of a script step, given its "Name", "Value" and "BuiltIn". Pure;
// neither allocates or copies a name.
#pragma once

#include <string_view>

#include "core/base/json/value.h"

namespace tw::strokesplus {

// True when `name` equals `wanted` after mapping A-Z to a-z in both: bytes
// compared, lengths first, letters outside ASCII never folded, nothing
// trimmed. The first parameter of a list that satisfies it is the one named.
bool param_name_is(std::string_view wanted, std::string_view name);

// True when the parameter hands the step the window of the action being run:
// a built-in parameter named "window" (ASCII case ignored) whose value is
// exactly the string "_actionVar.Window". A window-method step is converted
// only when one of its parameters passes.
bool passes_action_window(std::string_view name, const json::Value& value, bool built_in);

}  // namespace tw::strokesplus
