/*
 * Turns a DPI value into a bounded scale and keeps the monitor list from being empty: 144 DPI
 * gives 1.5, 72 is raised to 1.0.
 */
#include "labs/runtime/monitor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw::labs {

double monitor_scale(double dpi) {
  if (!(dpi > 0)) dpi = 96;  // also NaN
  return std::clamp(dpi / 96.0, 1.0, 4.0);
}

std::vector<LabsMonitor> finish_monitor_list(std::vector<LabsMonitor> found) {
  if (found.empty()) {
    found.push_back({.name = {}, .work_area = {0, 0, 800, 600}, .scale = 1.0, .primary = true});
  }
  return found;
}

}  // namespace tw::labs
