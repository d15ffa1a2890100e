// The desktop this process runs on, made once at start and kept for the
// whole run: the system's own on Windows, where there is nothing to make;
// in the simulation the desktop of platform/fixture (start_process_desktop).
#pragma once

#include "core/base/error/error.h"

namespace tw::platform {

// Makes this process's desktop live until the process ends; it is never
// destroyed, since threads that outlive main (a watchdog asleep on the
// desktop's clock) may still reach it during exit. Call once, before any
// other platform call. The simulation fails with start_process_desktop's
// errors; Windows never fails.
[[nodiscard]] Result<void> open_process_desktop();

}  // namespace tw::platform
