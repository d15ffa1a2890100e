// The monitor list the gesture list and the labs windows place themselves
// by: per monitor its device name, work area, DPI scale and primary flag.
// A stand-in over the platform monitors until the labs runtime brings its
// own. Any thread.
#pragma once

#include <string>
#include <vector>

#include "core/gesture/zones/edge_zones.h"

namespace tw::win {

struct LabsMonitor {
  std::string name;       // device name, "\\.\DISPLAY1"
  zones::Rect work_area;  // physical pixels
  double scale = 1.0;     // effective DPI / 96, clamped to 1.0…4.0
  bool primary = false;
};

// The monitors in enumeration order; one 800 × 600 primary monitor at
// (0, 0), scale 1.0, when none can be enumerated.
std::vector<LabsMonitor> labs_monitor_list();

}  // namespace tw::win
