#include "core/action/action_geometry/geometry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tw::geometry {
namespace {

constexpr std::array<std::string_view, 5> kShellClasses = {
    "Progman", "WorkerW", "Shell_TrayWnd", "SHELLDLL_DefView", "Shell_SecondaryTrayWnd"};

// A key whose integer order is the IEEE 754 total order of the double.
std::int64_t total_order_key(double d) {
  const auto bits = std::bit_cast<std::int64_t>(d);
  return bits < 0 ? bits ^ INT64_MAX : bits;
}

std::optional<LayoutRect> usable_or_none(const LayoutRect& r) {
  if (!is_usable(r)) return std::nullopt;
  return r;
}

}  // namespace

bool is_usable(const LayoutRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height) && r.width > 0 && r.height > 0 && std::isfinite(r.x + r.width) &&
         std::isfinite(r.y + r.height);
}

bool is_layout_target(bool desktop, std::string_view window_class) {
  return !desktop && std::ranges::find(kShellClasses, window_class) == kShellClasses.end();
}

std::optional<std::size_t> step_monitor(std::span<const MonitorGeometry> monitors,
                                        std::size_t current, int step) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (is_usable(monitors[i].bounds) && is_usable(monitors[i].work_area)) order.push_back(i);
  }
  if (order.size() < 2) return std::nullopt;
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    const auto& ra = monitors[a].bounds;
    const auto& rb = monitors[b].bounds;
    const auto ka = std::pair(total_order_key(ra.x), total_order_key(ra.y));
    const auto kb = std::pair(total_order_key(rb.x), total_order_key(rb.y));
    return ka < kb;
  });
  const auto at = std::ranges::find(order, current);
  if (at == order.end()) return std::nullopt;
  const auto n = static_cast<std::ptrdiff_t>(order.size());
  const std::ptrdiff_t p = at - order.begin();
  const std::ptrdiff_t next = ((p + step) % n + n) % n;
  return order[static_cast<std::size_t>(next)];
}

std::optional<LayoutRect> map_between_work_areas(const LayoutRect& window, const LayoutRect& from,
                                                 const LayoutRect& to) {
  if (!is_usable(window) || !is_usable(from) || !is_usable(to)) return std::nullopt;
  return usable_or_none({.x = to.x + (window.x - from.x) / from.width * to.width,
                         .y = to.y + (window.y - from.y) / from.height * to.height,
                         .width = window.width / from.width * to.width,
                         .height = window.height / from.height * to.height});
}

std::optional<LayoutRect> outer_from_visible(const FrameMargins& margins,
                                             const LayoutRect& visible) {
  if (!is_usable(visible)) return std::nullopt;
  return usable_or_none({.x = visible.x - margins.left,
                         .y = visible.y - margins.top,
                         .width = visible.width + margins.left + margins.right,
                         .height = visible.height + margins.top + margins.bottom});
}

}  // namespace tw::geometry
