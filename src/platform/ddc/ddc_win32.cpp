#include <windows.h>

#include <highlevelmonitorconfigurationapi.h>
#include <physicalmonitorenumerationapi.h>

#include "platform/ddc/ddc.h"
#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

HANDLE to_handle(PhysicalMonitor m) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(m.handle));
}

}  // namespace

Result<std::vector<PhysicalMonitor>> physical_monitors(Monitor monitor) {
  const HMONITOR h = detail::to_hmonitor(monitor);
  DWORD count = 0;
  if (!::GetNumberOfPhysicalMonitorsFromHMONITOR(h, &count)) {
    return detail::fail_last(ErrorCode::kIo);
  }
  if (count == 0) return fail(ErrorCode::kNotFound, "the monitor has no physical monitor");
  std::vector<PHYSICAL_MONITOR> found(count);
  if (!::GetPhysicalMonitorsFromHMONITOR(h, count, found.data())) {
    return detail::fail_last(ErrorCode::kIo);
  }
  std::vector<PhysicalMonitor> out;
  for (const auto& p : found) {
    out.push_back({reinterpret_cast<std::uintptr_t>(p.hPhysicalMonitor)});
  }
  return out;
}

void destroy_physical_monitors(std::span<const PhysicalMonitor> monitors) {
  std::vector<PHYSICAL_MONITOR> handles(monitors.size());
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    handles[i].hPhysicalMonitor = to_handle(monitors[i]);
  }
  if (!handles.empty()) {
    ::DestroyPhysicalMonitors(static_cast<DWORD>(handles.size()), handles.data());
  }
}

Result<DdcReading> read_ddc_setting(PhysicalMonitor monitor, DdcSetting setting) {
  DWORD minimum = 0;
  DWORD current = 0;
  DWORD maximum = 0;
  const BOOL ok = setting == DdcSetting::kBrightness
                      ? ::GetMonitorBrightness(to_handle(monitor), &minimum, &current, &maximum)
                      : ::GetMonitorContrast(to_handle(monitor), &minimum, &current, &maximum);
  if (!ok) return detail::fail_last(ErrorCode::kIo);
  return DdcReading{minimum, current, maximum};
}

Result<void> write_ddc_setting(PhysicalMonitor monitor, DdcSetting setting, std::uint32_t value) {
  const BOOL ok = setting == DdcSetting::kBrightness
                      ? ::SetMonitorBrightness(to_handle(monitor), value)
                      : ::SetMonitorContrast(to_handle(monitor), value);
  if (!ok) return detail::fail_last(ErrorCode::kIo);
  return {};
}

}  // namespace tw::platform
