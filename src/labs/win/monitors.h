// The monitors the labs windows, the gesture list and the floater place
// themselves by, and which of them each labs window uses this frame. Any
// thread.
#pragma once

#include <string_view>
#include <vector>

#include "labs/runtime/monitor.h"
#include "labs/runtime/placement.h"

namespace tw::labs::win {

// Per monitor in enumeration order its device name, work area, DPI scale and
// primary flag; a monitor whose information cannot be read is left out; one
// 800 × 600 primary monitor at (0, 0), scale 1.0, when none remains.
std::vector<LabsMonitor> labs_monitor_list();

struct MonitorChoice {
  const LabsMonitor* cursor = nullptr;  // whose work area holds the pointer, else the fallback
  const LabsMonitor* pet = nullptr;     // named by the pet's display, else the fallback
  const LabsMonitor* keys = nullptr;    // the cursor's for "follow", else the fallback
};

// Picks from a non-empty list; the fallback is the first primary monitor,
// else the first.
MonitorChoice choose_monitors(const std::vector<LabsMonitor>& monitors, ScreenPoint cursor,
                              std::string_view pet_display, std::string_view keys_position);

}  // namespace tw::labs::win
