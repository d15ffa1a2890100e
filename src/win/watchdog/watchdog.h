// The stall watchdog of the engine thread and the crash handlers.
#pragma once

#include "platform/types/types.h"

namespace tw::win {

// Starts the watchdog thread that reports an engine thread stuck in one
// phase; it ends once the window is cleared.
void start_stall_watchdog(platform::Window control_window);
// The watchdog thread ends at its next check.
void clear_stall_watchdog();
// The thread-failure hook and the fatal-signal handlers; once per process.
void install_crash_handlers();

}  // namespace tw::win
