/*
 * Moves a target window to a half of its work area, to its centre or to a neighbouring monitor, or
 * maximises or restores it. run_layout filters the window, switches the thread to physical pixels
 * for operations that place it, and picks the operation. The placing ones first restore a
 * maximised or minimised window, then compute a rectangle for its visible frame.
 * apply_visible_rect turns that into an outer rectangle using the measured borders, moves the
 * window, measures where it landed and tries a second time if it missed.
 */
#include "win/preset_layout/preset_layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/base/error/prefixed.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clock/desktop_clock.h"
#include "platform/monitor/monitor.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::win {
namespace {

namespace p = platform;
using geometry::LayoutRect;
using geometry::MonitorGeometry;
using namespace std::chrono_literals;

constexpr std::size_t kClassUnits = 256;
// Pause between a move and its check, giving the target time to react before it is measured.
constexpr auto kSettle = 10ms;
// A layout changes neither the window's place in the stacking order nor the focus.
constexpr std::uint32_t kMoveFlags = p::kSwpNoZOrder | p::kSwpNoActivate;

std::unexpected<Error> layout_error(std::string_view text) {
  return fail(ErrorCode::kIo, std::string(text));
}

// A window whose placement cannot be read counts as not maximised.
bool is_zoomed(p::Window w) {
  const auto placement = p::window_placement(w);
  return placement && placement->show_cmd == p::kSwShowMaximized;
}

LayoutRect layout_of(const p::RectI& r) {
  return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width()),
          static_cast<double>(r.height())};
}

// Switches the thread to physical pixels and back on every way out.
class DpiScope {
 public:
  // An empty `previous_` means the system refused the switch; the scope then tests false and the
  // destructor has nothing to put back.
  DpiScope() : previous_(p::set_thread_dpi_context(p::kDpiPerMonitorV2)) {}
  DpiScope(const DpiScope&) = delete;
  DpiScope& operator=(const DpiScope&) = delete;
  ~DpiScope() {
    if (previous_) (void)p::set_thread_dpi_context(*previous_);
  }
  explicit operator bool() const { return previous_.has_value(); }

 private:
  std::optional<p::DpiContext> previous_;
};

Result<LayoutRect> work_area_of(p::Window w) {
  auto areas = read_monitor_areas(p::monitor_from_window(w));
  if (!areas) return std::unexpected(std::move(areas.error()));
  return areas->work_area;
}

// The work area is read before the restore, because a restored window may come back on another
// monitor than the one it was maximised on.
Result<void> snap(p::Window w, bool left) {
  auto area = work_area_of(w);
  if (!area) return std::unexpected(std::move(area.error()));
  if (auto restored = restore_if_needed(w); !restored) return restored;
  // Only checks that the restored window has a usable frame; apply_visible_rect measures it again
  // for the move.
  if (auto frame = measure_window_frame(w); !frame) return std::unexpected(frame.error());
  const LayoutRect a = *area;
  const double half = a.width * 0.5;
  if (!geometry::is_usable(a) || half == 0) return layout_error("Cannot calculate target layout");
  // The right half takes the remaining width, so the two halves together cover the work area
  // exactly.
  const LayoutRect target = left ? LayoutRect{a.x, a.y, half, a.height}
                                 : LayoutRect{a.x + half, a.y, a.width - half, a.height};
  return apply_visible_rect(w, target);
}

Result<void> center(p::Window w) {
  auto area = work_area_of(w);
  if (!area) return std::unexpected(std::move(area.error()));
  if (auto restored = restore_if_needed(w); !restored) return restored;
  // Measured after the restore, since the restored size is the one to centre.
  auto frame = measure_window_frame(w);
  if (!frame) return std::unexpected(std::move(frame.error()));
  const LayoutRect a = *area;
  const LayoutRect v = frame->visible;
  if (!geometry::is_usable(v) || !geometry::is_usable(a)) {
    return layout_error("Cannot calculate target layout");
  }
  // A window larger than the work area is shrunk to it. In an area 1920 wide starting at 0, a
  // window of 800 goes to x = 560, and one of 2500 becomes 1920 wide at x = 0.
  const double width = std::min(v.width, a.width);
  const double height = std::min(v.height, a.height);
  return apply_visible_rect(
      w, {a.x + (a.width - width) * 0.5, a.y + (a.height - height) * 0.5, width, height});
}

Result<void> step_to_monitor(p::Window w, int step) {
  auto handles = p::enumerate_monitors();
  if (!handles) return prefixed_failure("Enumerate monitors: ", handles.error());
  std::vector<MonitorEntry> entries;
  for (const p::Monitor m : *handles) {
    // One unreadable monitor fails the whole step, before the window has been touched.
    auto areas = read_monitor_areas(m);
    if (!areas) return std::unexpected(std::move(areas.error()));
    entries.push_back({m, *areas});
  }
  if (entries.empty()) return layout_error("No monitors available");
  const p::Monitor here = p::monitor_from_window(w);
  const auto at = std::ranges::find(entries, here, &MonitorEntry::monitor);
  if (at == entries.end()) return layout_error("Target monitor disconnected");
  const auto current = static_cast<std::size_t>(at - entries.begin());
  // Built in the order of `entries`, so the index step_monitor returns is valid for both lists.
  std::vector<MonitorGeometry> geometries;
  for (const auto& e : entries) geometries.push_back(e.geometry);
  const auto target = geometry::step_monitor(geometries, current, step);
  // Having no monitor to step to counts as success and leaves the window as it is.
  if (!target) return {};
  // Read before the restore, which would lose it.
  const bool maximised = is_zoomed(w);
  if (auto restored = restore_if_needed(w); !restored) return restored;
  const Result<void> moved = move_to_monitor(w, entries, current, *target);
  if (!maximised) return moved;
  (void)p::show_window_command(w, p::kSwShowMaximized);
  // The window has been maximised again even if the move failed, so it does not stay restored; the
  // move's error is reported only now.
  if (!moved) return moved;
  // The command's own result is ignored. What counts is that the window is now maximised and on
  // the wanted monitor.
  if (is_zoomed(w) && p::monitor_from_window(w) == entries[*target].monitor) return {};
  return layout_error("Target window could not be maximized on the next monitor");
}

// One move to the outer rectangle of `target` with `margins`, checked.
Result<bool> move_and_check(p::Window w, const LayoutRect& target, const PixelRect& wanted,
                            const geometry::FrameMargins& margins) {
  const auto outer = geometry::outer_from_visible(margins, target);
  if (!outer) return layout_error("Invalid DWM frame compensation");
  auto pixels = to_pixel_rect(*outer);
  if (!pixels) return std::unexpected(std::move(pixels.error()));
  if (auto placed = p::set_window_pos(w, p::Window{}, pixels->x, pixels->y, pixels->width,
                                      pixels->height, kMoveFlags);
      !placed) {
    return prefixed_failure("Set target window layout: ", placed.error());
  }
  p::desktop_clock().sleep_for(kSettle);
  // A successful call does not prove the position, as a window may adjust its size or place while
  // handling the move, so the result is measured.
  auto frame = measure_window_frame(w);
  if (!frame) return std::unexpected(std::move(frame.error()));
  auto now = to_pixel_rect(frame->visible);
  if (!now) return std::unexpected(std::move(now.error()));
  // Landing elsewhere gives false rather than an error, which lets apply_visible_rect try again.
  return *now == wanted;
}

}  // namespace

Result<void> run_layout(LayoutOp op, p::Window w) {
  // An unreadable class name becomes an empty one, and is_layout_target decides on that.
  const std::string cls = p::class_name(w, kClassUnits).value_or("");
  // A window that is no layout target is logged and skipped; the caller sees success.
  if (!geometry::is_layout_target(false, cls)) {
    log_line(logtext::actions::kLayoutSkipped);
    return {};
  }
  const bool placing = op != LayoutOp::kMaximize && op != LayoutOp::kRestore;
  // Declared outside the block so that the switch lasts until the function returns, covering every
  // measurement and move below. Maximising and restoring pass no coordinates and go without it.
  std::optional<DpiScope> dpi;
  if (placing) {
    dpi.emplace();
    if (!*dpi) return layout_error("Set layout DPI context: the system refused the context");
  }
  if (!p::is_window(w)) return layout_error("Gesture target window is no longer valid");
  switch (op) {
    case LayoutOp::kSnapLeft:
      return snap(w, true);
    case LayoutOp::kSnapRight:
      return snap(w, false);
    case LayoutOp::kCenter:
      return center(w);
    case LayoutOp::kNextMonitor:
      return step_to_monitor(w, +1);
    case LayoutOp::kPrevMonitor:
      return step_to_monitor(w, -1);
    case LayoutOp::kMaximize:
      if (!is_zoomed(w)) (void)p::show_window_command(w, p::kSwShowMaximized);
      return {};
    case LayoutOp::kRestore:
      return restore_if_needed(w);
  }
  // Reached only by a value outside the enum's cases, since each case returns.
  return fail(ErrorCode::kInvalidArgument,
              fmt::format("Unknown window layout {}", static_cast<int>(op)));
}

Result<WindowFrame> measure_window_frame(p::Window w) {
  const auto rect = p::window_rect(w);
  if (!rect) return layout_error("Read target window bounds: Invalid window handle. (1400)");
  const LayoutRect r = layout_of(*rect);
  // The window's own rectangle stands in when the frame bounds cannot be read or are empty; all
  // margins are then 0.
  LayoutRect v = r;
  if (const auto bounds = p::extended_frame_bounds(w);
      bounds && bounds->width() > 0 && bounds->height() > 0) {
    v = layout_of(*bounds);
  }
  if (!(r.width > 0 && r.height > 0) || !geometry::is_usable(v)) {
    return layout_error("Invalid target window frame");
  }
  // Margins are how far the outer rectangle reaches beyond the visible one on each side. An outer
  // x of 93 with width 814 around a visible x of 100 with width 800 gives 7 on the left and 907 -
  // 900 = 7 on the right.
  return WindowFrame{v,
                     {v.x - r.x, v.y - r.y, (r.x + r.width) - (v.x + v.width),
                      (r.y + r.height) - (v.y + v.height)}};
}

Result<PixelRect> to_pixel_rect(const LayoutRect& rect) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // Rounds the edges, not the size, so that rectangles that touch still touch in pixels. Halves of
  // an area 1921 wide meet at 960.5; both take 961 as that edge and become 961 and 960 wide.
  const double edges[] = {std::round(rect.x), std::round(rect.y), std::round(rect.x + rect.width),
                          std::round(rect.y + rect.height)};
  bool in_range = geometry::is_usable(rect);
  // Must come before the casts, as converting a double that does not fit the integer type is
  // undefined. A NaN fails both comparisons and is refused too.
  for (const double e : edges) in_range = in_range && e >= kMin && e <= kMax;
  if (!in_range) return layout_error("Window layout exceeds system coordinate range");
  const auto left = static_cast<std::int64_t>(edges[0]);
  const auto top = static_cast<std::int64_t>(edges[1]);
  const auto right = static_cast<std::int64_t>(edges[2]);
  const auto bottom = static_cast<std::int64_t>(edges[3]);
  // A sliver can round to nothing: edges at 10.1 and 10.4 both become 10.
  if (right - left < 1) return layout_error("Invalid layout width");
  if (bottom - top < 1) return layout_error("Invalid layout height");
  // Two edges within the 32-bit range can still lie further apart than it allows, hence the 64-bit
  // values and this second check.
  if (right - left > kMax || bottom - top > kMax) {
    return layout_error("Window layout exceeds system coordinate range");
  }
  return PixelRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                   static_cast<std::int32_t>(right - left),
                   static_cast<std::int32_t>(bottom - top)};
}

Result<void> apply_visible_rect(p::Window w, const LayoutRect& target) {
  auto frame = measure_window_frame(w);
  if (!frame) return std::unexpected(std::move(frame.error()));
  auto now = to_pixel_rect(frame->visible);
  if (!now) return std::unexpected(std::move(now.error()));
  auto wanted = to_pixel_rect(target);
  if (!wanted) return std::unexpected(std::move(wanted.error()));
  // Compared in whole pixels; a window already in place is not moved at all.
  if (*now == *wanted) return {};
  // Uses the borders measured at the old place. On a monitor of another scale they can change with
  // the move, so the first try may miss.
  auto first = move_and_check(w, target, *wanted, frame->margins);
  if (!first) return std::unexpected(std::move(first.error()));
  if (*first) return {};
  // Once more with the borders the window has now.
  auto again = measure_window_frame(w);
  if (!again) return std::unexpected(std::move(again.error()));
  auto second = move_and_check(w, target, *wanted, again->margins);
  if (!second) return std::unexpected(std::move(second.error()));
  if (*second) return {};
  // Two misses are taken as the window's refusal, and it stays where the second move left it.
  return layout_error("Target window rejected layout (minimum size or frame restrictions)");
}

Result<MonitorGeometry> read_monitor_areas(p::Monitor monitor) {
  const auto info = p::monitor_info(monitor);
  if (!info) return layout_error("Read monitor work area: Invalid monitor handle. (1461)");
  const MonitorGeometry g{layout_of(info->rect), layout_of(info->work)};
  if (!geometry::is_usable(g.bounds) || !geometry::is_usable(g.work_area)) {
    return layout_error("Invalid monitor work area");
  }
  return g;
}

Result<void> restore_if_needed(p::Window w) {
  if (!is_zoomed(w) && !p::is_iconic(w)) return {};
  (void)p::show_window_command(w, p::kSwRestore);
  // Success is judged by the state read afterwards, not by the command's result.
  if (is_zoomed(w) || p::is_iconic(w)) return layout_error("Target window could not be restored");
  return {};
}

// Expects a window that is already restored and two indexes within `monitors`, which it does not
// check. The visible frame is what gets mapped, so the borders play no part until
// apply_visible_rect.
Result<void> move_to_monitor(p::Window w, std::span<const MonitorEntry> monitors,
                             std::size_t current, std::size_t target) {
  auto frame = measure_window_frame(w);
  if (!frame) return std::unexpected(std::move(frame.error()));
  const auto mapped = geometry::map_between_work_areas(
      frame->visible, monitors[current].geometry.work_area, monitors[target].geometry.work_area);
  if (!mapped) return layout_error("Cannot calculate cross-monitor layout");
  return apply_visible_rect(w, *mapped);
}

}  // namespace tw::win
