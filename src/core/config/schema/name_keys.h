// Translation keys of the built-in scope and binding names: filling missing
// keys from the names older files carry (English or Chinese), and showing
// keyed names in the active language.
#pragma once

#include <optional>
#include <string_view>

#include "core/config/config/config.h"

namespace tw::schema {

// The key of a built-in scope name ("General", "所有程序" → "builtin.scope.global").
std::optional<std::string_view> builtin_scope_key(std::string_view name);

// The key of a built-in binding name; "New" is told apart by the action: a
// key sequence holding "n" is a new window, a shell action a new command
// window, anything else a new tab.
std::optional<std::string_view> builtin_binding_key(std::string_view name,
                                                    const config::Action& action);

// Sets the absent `name_key` of every scope and binding whose name is a
// built-in one (exact comparison); present keys and names are untouched.
void backfill_builtin_name_keys(config::Config& config);

// Replaces the name of every keyed scope and binding by the key's text in
// the active language, where there is one.
void localize_builtin_names(config::Config& config);

}  // namespace tw::schema
