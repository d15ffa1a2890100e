#include "win/monitors/monitor_list.h"

#include <algorithm>

#include "platform/monitor/monitor.h"

namespace tw::win {

std::vector<LabsMonitor> labs_monitor_list() {
  std::vector<LabsMonitor> out;
  for (const platform::Monitor m : platform::monitors()) {
    const auto info = platform::monitor_info(m);
    if (!info) continue;
    const auto& w = info->work;
    out.push_back({.name = info->device,
                   .work_area = {w.left, w.top, w.width(), w.height()},
                   .scale = std::clamp(info->dpi / 96.0, 1.0, 4.0),
                   .primary = info->primary});
  }
  if (out.empty())
    out.push_back({.name = {}, .work_area = {0, 0, 800, 600}, .scale = 1.0, .primary = true});
  return out;
}

}  // namespace tw::win
