// What the labs thread keeps per display and per window it made. Both belong
// to the labs thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/gesture/zones/edge_zones.h"

namespace tw::labs {

struct LabsMonitor {
  std::string name;       // device name, "\\.\DISPLAY1", trailing NULs removed
  zones::Rect work_area;  // physical pixels
  double scale = 1.0;     // effective DPI / 96, clamped to 1.0…4.0
  bool primary = false;

  friend bool operator==(const LabsMonitor&, const LabsMonitor&) = default;
};

// Effective DPI to a scale: dpi / 96 clamped to 1…4 (a failed query, 0 or
// not a number, counts as 96).
double monitor_scale(double dpi);

// The list as the labs use it: `found` unchanged, or, when nothing was
// enumerated, one primary 800 × 600 monitor at (0, 0), scale 1, no name.
std::vector<LabsMonitor> finish_monitor_list(std::vector<LabsMonitor> found);

// One labs window as last placed and shown. The handle is the window side's
// (labs/win) number for it; its text cache lives there too.
struct LabsWindow {
  std::uint64_t handle = 0;
  std::int32_t x = 0;  // top-left corner where last placed
  std::int32_t y = 0;
  std::int32_t width = 0;  // size last handed to the window
  std::int32_t height = 0;
  double scale = 1.0;  // of the monitor it was last placed on
  bool shown = false;
  bool interactive = false;  // click-through removed (pet window only)
  bool reassert_topmost = true;

  friend bool operator==(const LabsWindow&, const LabsWindow&) = default;
};

}  // namespace tw::labs
