// Actions and gesture steps as the settings window exchanges them: read from
// a value tree of its arguments (repeated keys keep their last value, a null
// out of place is a "unit value") and written as compact JSON. The records
// and their rules are config.json's (core/config/config/action_json.h,
// step_json.h); press keys are read and written by config::step_key_from_text
// and config::step_key_text.
#pragma once

#include <string>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/value.h"
#include "core/config/config/action.h"
#include "core/config/config/step.h"

namespace tw::settings {

// Reads a binding's or menu item's action: a known action, or the object held
// verbatim (members byte-sorted at every depth, numbers as read) when its type
// or its preset id is unknown. Fails with "action.type must be a string"
// unless `value` is an object with a string "type", else with the first
// field's message; bare, no position.
[[nodiscard]] json::Parsed<config::Action> read_action_slot(const json::Value& value);

// Reads one step, or an array of steps where the first failing one fails all.
[[nodiscard]] json::Parsed<config::Step> read_step(const json::Value& value);
[[nodiscard]] json::Parsed<std::vector<config::Step>> read_step_list(const json::Value& value);

// Append the compact JSON of an action or a step to `out`.
void write_action_slot(const config::Action& action, std::string& out);
void write_step(const config::Step& step, std::string& out);

}  // namespace tw::settings
