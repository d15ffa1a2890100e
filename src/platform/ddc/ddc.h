// Monitor settings over DDC/CI: the physical monitors behind a display
// monitor, and their brightness and contrast as minimum, current and
// maximum. Any thread; each call may take the monitor tens of milliseconds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

struct PhysicalMonitor {
  std::uint64_t handle = 0;
  friend bool operator==(const PhysicalMonitor&, const PhysicalMonitor&) = default;
};

enum class DdcSetting : std::uint8_t { kBrightness, kContrast };

struct DdcReading {
  std::uint32_t minimum = 0;
  std::uint32_t current = 0;
  std::uint32_t maximum = 0;
  friend bool operator==(const DdcReading&, const DdcReading&) = default;
};

// The physical monitors of `monitor`; an error when there are none or they
// cannot be had. Each list is given back with destroy_physical_monitors.
[[nodiscard]] Result<std::vector<PhysicalMonitor>> physical_monitors(Monitor monitor);
void destroy_physical_monitors(std::span<const PhysicalMonitor> monitors);
[[nodiscard]] Result<DdcReading> read_ddc_setting(PhysicalMonitor monitor, DdcSetting setting);
[[nodiscard]] Result<void> write_ddc_setting(PhysicalMonitor monitor, DdcSetting setting,
                                             std::uint32_t value);

}  // namespace tw::platform
