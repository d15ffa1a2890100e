#include "labs/win/monitors.h"

#include <algorithm>
#include <utility>

#include "platform/monitor/monitor.h"

namespace tw::labs::win {

std::vector<LabsMonitor> labs_monitor_list() {
  std::vector<LabsMonitor> out;
  for (const platform::Monitor m : platform::monitors()) {
    const auto info = platform::monitor_info(m);
    if (!info) continue;
    const auto& w = info->work;
    out.push_back({.name = info->device,
                   .work_area = {w.left, w.top, w.width(), w.height()},
                   .scale = monitor_scale(info->dpi),
                   .primary = info->primary});
  }
  return finish_monitor_list(std::move(out));
}

MonitorChoice choose_monitors(const std::vector<LabsMonitor>& monitors, ScreenPoint cursor,
                              std::string_view pet_display, std::string_view keys_position) {
  const auto primary = std::ranges::find_if(monitors, &LabsMonitor::primary);
  const LabsMonitor* fallback = primary != monitors.end() ? &*primary : &monitors.front();
  auto first = [&](auto pred) {
    const auto it = std::ranges::find_if(monitors, pred);
    return it != monitors.end() ? &*it : fallback;
  };
  MonitorChoice out;
  out.cursor = first([&](const LabsMonitor& m) {
    const auto& a = m.work_area;
    const std::int64_t dx = std::int64_t{cursor.x} - a.x;
    const std::int64_t dy = std::int64_t{cursor.y} - a.y;
    return dx >= 0 && dy >= 0 && dx < a.width && dy < a.height;
  });
  out.pet = first([&](const LabsMonitor& m) { return m.name == pet_display; });
  out.keys = keys_position == "follow" ? out.cursor : fallback;
  return out;
}

}  // namespace tw::labs::win
