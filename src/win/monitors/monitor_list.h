// The monitor list the gesture list and the labs windows place themselves
// by: per monitor its device name, work area, DPI scale and primary flag
// (labs' LabsMonitor). The enumeration stays here until the labs' window
// side brings its own. Any thread.
#pragma once

#include <vector>

#include "labs/runtime/monitor.h"

namespace tw::win {

using labs::LabsMonitor;

// The monitors in enumeration order; one 800 × 600 primary monitor at
// (0, 0), scale 1.0, when none can be enumerated.
std::vector<LabsMonitor> labs_monitor_list();

}  // namespace tw::win
