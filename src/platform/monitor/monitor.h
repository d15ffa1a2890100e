// Monitors: enumeration, rectangles, work areas, DPI, the primary flag and
// device names; the monitor at a point or of a window; the virtual screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

struct MonitorInfo {
  RectI rect{};
  RectI work{};
  std::uint32_t dpi = 96;  // effective DPI
  bool primary = false;
  std::string device{};  // "\\.\DISPLAY1"
};

// Monitors in enumeration order; an error when the enumeration failed.
[[nodiscard]] Result<std::vector<Monitor>> enumerate_monitors();
// The same, none when it failed.
std::vector<Monitor> monitors();
std::optional<MonitorInfo> monitor_info(Monitor m);
// The monitor holding the point, else the nearest one (0 when none exist).
Monitor monitor_from_point(PointI p);
// The monitor with the largest overlap with the window, else the nearest.
Monitor monitor_from_window(Window w);
// The bounding rectangle of all monitors (empty when there are none).
RectI virtual_screen();

// A thread's DPI awareness context, as the system hands it out.
struct DpiContext {
  std::intptr_t value = 0;
  friend bool operator==(const DpiContext&, const DpiContext&) = default;
};
// Per-monitor aware, version 2: rectangles in physical pixels.
inline constexpr DpiContext kDpiPerMonitorV2{-4};
// Switches the calling thread's context; the previous one, or none when
// the system refused.
std::optional<DpiContext> set_thread_dpi_context(DpiContext context);

}  // namespace tw::platform
