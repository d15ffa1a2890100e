// The JSON form of actions: an object tagged by "type", read whole first, so
// repeated keys keep their last value and errors are placed after the whole
// action. Unknown types and unknown presets are kept as `Unrecognized` and
// written back as held. Menu items' form is in menu_json.h.
#pragma once

#include "core/base/json/fwd.h"
#include "core/base/json/messages.h"
#include "core/config/config/action.h"

namespace tw::config {

// Reads an action from a value held whole. Fails with "action.type must be a
// string" unless it is an object with a string "type"; a variant's field
// errors are the common record texts, worded for `form`. Errors are bare (no
// position).
[[nodiscard]] json::Parsed<Action> read_action(const json::Value& value,
                                               json::TreeForm form = json::TreeForm::kFile);

// Reads the next value whole, then as an action; an error is placed where the
// action ends. Read in the form `in` reads.
[[nodiscard]] json::Status read_json(json::Source& in, Action& out);

// Writes "type" and the variant's fields in order (absent optional texts as
// null, "activate_by_identity" only when true, "step" only when present,
// "params" only when not empty, in key byte order); Unrecognized as held.
void write_json(json::Writer& out, const Action& action);

// The field enumerations as their names ("down_up", "send_keys", "close", …).
[[nodiscard]] json::Status read_json(json::Source& in, KeySequenceMode& out);
void write_json(json::Writer& out, KeySequenceMode value);
[[nodiscard]] json::Status read_json(json::Source& in, IfRunning& out);
void write_json(json::Writer& out, IfRunning value);
[[nodiscard]] json::Status read_json(json::Source& in, WindowOpKind& out);
void write_json(json::Writer& out, WindowOpKind value);

}  // namespace tw::config
