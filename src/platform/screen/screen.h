// Reading the screen: what the monitors show in an area, layered windows
// included, as a screen capture sees it. Any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// The premultiplied BGRA pixels of `area` (screen coordinates), row by row.
// Fails for an empty area.
[[nodiscard]] Result<std::vector<std::uint8_t>> capture_screen(RectI area);

// Whether screen captures leave out one of our windows (SetWindowDisplayAffinity).
[[nodiscard]] Result<void> set_capture_excluded(Window w, bool excluded);
// Waits for the window manager's next composition, so a change of what a
// capture shows has reached the screen; errors are ignored.
void dwm_flush();

}  // namespace tw::platform
