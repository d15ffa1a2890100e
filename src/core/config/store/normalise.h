// What every loaded configuration goes through after it is read: library
// cleaning with stale links dropped, built-in name keys, binding ids, drafts
// disabled, older variable names renamed.
#pragma once

#include "core/config/config/config.h"

namespace tw::store {

// Renames older variable names in the launch `args`, the URL `url_template`
// and the shell `script`, menus walked item by item; nothing else changes.
void migrate_action_variables(config::Action& action);

// The normalisation steps in order; the dropped gesture links are added to
// `detached_gesture_refs`.
void normalise_config(config::Config& config);

}  // namespace tw::store
