// Which scopes of a configuration apply to a target (the desktop, or the
// program at a path), in matching order, and the two target tests that
// follow from the same rules: switched off here, pause over full screen.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/config/config/config.h"

namespace tw {

// Scopes borrowed from a configuration, earlier ones matched first.
using ActiveScopes = std::vector<const config::Scope*>;

// Returns the scopes for a target. The first global and the first desktop
// scope count; app scopes and groups are chosen by `exe_matches` on
// `program_path`. A disabled desktop, app or (without an app scope) group
// scope gives an empty list; the global scope follows where inherited.
ActiveScopes active_scopes(const config::Config& config, bool target_is_desktop,
                           std::optional<std::string_view> program_path);

// Tells whether gestures are switched off at the target: no scope applies
// and the configuration holds at least one disabled scope.
bool is_target_excluded(const config::Config& config, bool target_is_desktop,
                        std::optional<std::string_view> program_path);

// Tells whether gestures pause in front of the target's full-screen window:
// the first matching app scope's policy, else the first matching group's,
// else the `pause_on_fullscreen` setting. Disabled flags are not consulted.
bool fullscreen_pause_applies(const config::Config& config,
                              std::optional<std::string_view> program_path);

}  // namespace tw
