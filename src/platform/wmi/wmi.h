// Brightness through WMI (WmiMonitorBrightness), for panels without
// DDC/CI: the instance of a monitor is the one whose InstanceName belongs
// to that monitor's device; a monitor with none has no WMI brightness. Any
// thread; COM is set up for the call and taken down after it.
#pragma once

#include <cstdint>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// The monitor's brightness in percent; kNotFound when WMI has no instance
// for it.
[[nodiscard]] Result<std::uint32_t> wmi_brightness(Monitor monitor);
[[nodiscard]] Result<void> set_wmi_brightness(Monitor monitor, std::uint8_t percent);

}  // namespace tw::platform
