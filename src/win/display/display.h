// Brightness and contrast of a monitor: over DDC/CI, brightness also
// through WMI, and the media, volume and brightness keys of the system_key
// action. Requests for one monitor from any number of threads are merged
// so that one thread drives it at a time and no step is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::win {

// Adds `delta` points to the brightness of the monitor nearest to (x, y)
// (0: reads it); the new percentage, none when it cannot be read or set.
std::optional<std::int32_t> brightness_request(std::int32_t x, std::int32_t y, std::int32_t delta);
// The WMI pass: the brightness of `monitor`'s own WMI instance plus
// `delta`, written unless `delta` is 0; none on any failure.
std::optional<std::int32_t> wmi_brightness(platform::Monitor monitor, std::int32_t delta);
// The contrast action on the monitor under the cursor; shows the outcome
// as a notice.
void adjust_contrast(std::int8_t delta);
// The system_key action: a media or volume key tapped, or the brightness
// of the monitor under the cursor stepped; an unknown name is logged.
[[nodiscard]] Result<void> run_system_key(std::string_view key, std::optional<std::uint32_t> step);

// Test hooks: requests registered so far for a monitor's brightness or
// contrast, and forgetting every request and method (a new desktop reuses
// monitor handles).
std::uint64_t display_requests_for_testing(platform::Monitor monitor, bool contrast);
void reset_display_for_testing();

}  // namespace tw::win
