// The engine thread's side of starting and stopping the labs: the start step
// before the labs thread is spawned, and its undo, which is also the labs
// half of a stop. The thread itself and the hooks' pressed-key set are the
// Windows side's.
#pragma once

#include <string_view>

#include "core/config/config/config.h"
#include "core/os/location/environment.h"

namespace tw::labs {

inline constexpr std::string_view kLabsAllowInjectedSwitch = "TRACEWHIRL_LABS_ALLOW_INJECTED";

// Bumps labs_state, makes the event queue, sets allow_injected_input when
// kLabsAllowInjectedSwitch is exactly "1" in `env`, rebuilds this thread's
// gesture-hint table (empty unless the pet is enabled) and sets
// labs_running. Engine thread.
void init_labs_runtime(const config::Config& config, const location::EnvLookup& env);

// Empties this thread's gesture-hint table and, when the pet is enabled,
// fills it from `config`'s bindings. Engine thread.
void rebuild_engine_hints(const config::Config& config);

// Clears labs_running and pet_move_requested, bumps labs_state so that
// nothing captured before counts, empties the gesture-hint table and drops
// the queued events. Engine thread, with no labs thread left to consume.
void end_labs_run();

}  // namespace tw::labs
