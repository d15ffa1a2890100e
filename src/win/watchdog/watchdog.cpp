#include "win/watchdog/watchdog.h"

namespace tw::win {

// Not built yet: no watchdog thread, no handlers.
void start_stall_watchdog(platform::Window) {}
void clear_stall_watchdog() {}
void install_crash_handlers() {}

}  // namespace tw::win
