#include "win/monitors/monitor_list.h"

#include <utility>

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
                   .scale = labs::monitor_scale(info->dpi),
                   .primary = info->primary});
  }
  return labs::finish_monitor_list(std::move(out));
}

}  // namespace tw::win
