// The JSON form of menu items: {"label": …, "action": …} or the pair array
// [label, action], always written as the object. Items are read from the
// menu action's value, which was read whole.
#pragma once

#include "core/config/config/action.h"
#include "core/base/json/fwd.h"

namespace tw::config {

// Reads the object or two-element array form; extra members are skipped.
[[nodiscard]] json::Status read_json(json::Source& in, MenuItem& out);
void write_json(json::Writer& out, const MenuItem& item);

}  // namespace tw::config
