// The window layout actions: halves of the work area, centring, the next
// or previous monitor, maximising and restoring. Each places the target's
// visible frame (not its invisible borders) in physical pixels and checks
// where it landed. Action threads only: the checks sleep on the desktop's
// clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/action/action_geometry/geometry.h"
#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::win {

// In the order of a layout action's codes.
enum class LayoutOp : std::uint8_t {
  kSnapLeft,
  kSnapRight,
  kCenter,
  kNextMonitor,
  kPrevMonitor,
  kMaximize,
  kRestore,
};
inline constexpr std::size_t kLayoutOps = 7;

struct WindowFrame {
  geometry::LayoutRect visible;
  geometry::FrameMargins margins;
};

// A rectangle as the system positions windows.
struct PixelRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct MonitorEntry {
  platform::Monitor monitor;
  geometry::MonitorGeometry geometry;
};

// Runs `op` on `window`; a desktop or shell window is skipped (logged) as
// a success.
[[nodiscard]] Result<void> run_layout(LayoutOp op, platform::Window window);

[[nodiscard]] Result<WindowFrame> measure_window_frame(platform::Window window);
// Rounds the edges, halves away from zero.
[[nodiscard]] Result<PixelRect> to_pixel_rect(const geometry::LayoutRect& rect);
// Places the window so that its rounded visible frame is `target`'s: at
// most two moves, each checked after 10 ms.
[[nodiscard]] Result<void> apply_visible_rect(platform::Window window,
                                              const geometry::LayoutRect& target);
[[nodiscard]] Result<geometry::MonitorGeometry> read_monitor_areas(platform::Monitor monitor);
// Restores a maximised or minimised window.
[[nodiscard]] Result<void> restore_if_needed(platform::Window window);
// Moves the window's visible frame from monitor `current`'s work area to
// monitor `target`'s, in proportion.
[[nodiscard]] Result<void> move_to_monitor(platform::Window window,
                                           std::span<const MonitorEntry> monitors,
                                           std::size_t current, std::size_t target);

}  // namespace tw::win
