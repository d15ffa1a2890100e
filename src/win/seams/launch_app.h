// The launch_app action as the executor starts it; replaced by its runner
// in src/win/launch (window search, "if running" rules, start options) when
// that lands. Until then it is logged as unable to start programs.
#pragma once

#include "core/config/config/action.h"

namespace tw::win {

// Starts a launch_app action (variables already expanded): logs that
// programs cannot be started this way.
void launch_app(const config::LaunchApp& action);

}  // namespace tw::win
