// The JSON form of bindings and library gestures: keys in declaration order,
// with the skip rules of each record. The object or the array of all members
// is read; steps and actions through their own readers.
#pragma once

#include "core/config/config/binding.h"
#include "core/base/json/fwd.h"

namespace tw::config {

// "struct Binding" with 12 elements; "name", "pattern", "action" required.
[[nodiscard]] json::Status read_json(json::Source& in, Binding& out);
void write_json(json::Writer& out, const Binding& value);

// "struct Gesture" with 3 elements; "id", "pattern" required.
[[nodiscard]] json::Status read_json(json::Source& in, Gesture& out);
void write_json(json::Writer& out, const Gesture& value);

}  // namespace tw::config
