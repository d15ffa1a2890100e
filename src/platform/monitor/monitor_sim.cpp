/*
 * Answers monitor queries from the simulated desktop in detail::state(), holding its mutex while
 * it reads. Listing monitors and picking one first call detail::deliver_held_event(), before the
 * lock is taken. Enumeration, monitor_info and the DPI context switch ask for an injected failure
 * ahead of their real work. Both lookups fall back on the same nearest-monitor search.
 */
#include "platform/monitor/monitor.h"

#include <algorithm>
#include <limits>

#include "platform/detail/state.h"

#include <thread>
#include <utility>

namespace tw::platform {
namespace {

// What a thread starts with: unaware.
constexpr std::intptr_t kDpiUnawareValue = -1;

// Squared distance from the point to the closest pixel of the rectangle, 0 inside. Right and
// bottom are exclusive: with left 0 and right 1920, x = 1919 gives dx 0 and x = 1920 gives dx 1.
std::int64_t distance2(const RectI& r, PointI p) {
  const std::int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
  const std::int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

// The caller holds s.mutex. The strict comparison lets the first monitor win a tie, and an empty
// map yields the default Monitor.
Monitor nearest(detail::State& s, PointI p) {
  Monitor best;
  std::int64_t best_d = std::numeric_limits<std::int64_t>::max();
  for (const auto& [id, m] : s.monitors) {
    const std::int64_t d = distance2(m.rect, p);
    if (d < best_d) best_d = d, best = Monitor{id};
  }
  return best;
}

}  // namespace

Result<std::vector<Monitor>> enumerate_monitors() {
  detail::deliver_held_event();
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kEnumMonitors)) {
    return std::unexpected(std::move(*e));
  }
  std::vector<Monitor> out;
  for (const auto& entry : s.monitors) out.push_back(Monitor{entry.first});
  return out;
}

std::optional<MonitorInfo> monitor_info(Monitor m) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (detail::take_failure(s, sim::Api::kMonitorInfo)) return std::nullopt;
  auto it = s.monitors.find(m.id);
  if (it == s.monitors.end()) return std::nullopt;
  const auto& r = it->second;
  return MonitorInfo{r.rect, r.work, r.dpi, r.primary, r.device};
}

Monitor monitor_from_point(PointI p) {
  detail::deliver_held_event();
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return nearest(s, p);
}

Monitor monitor_from_window(Window w) {
  detail::deliver_held_event();
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr) return Monitor{};
  Monitor best;
  std::int64_t best_area = 0;
  for (const auto& [id, m] : s.monitors) {
    const std::int64_t w_ =
        std::min(rec->rect.right, m.rect.right) - std::max(rec->rect.left, m.rect.left);
    const std::int64_t h_ =
        std::min(rec->rect.bottom, m.rect.bottom) - std::max(rec->rect.top, m.rect.top);
    // Both sides must be positive before multiplying: a window apart from the monitor in both
    // directions could give -10 and -20, whose product 200 would pass for an overlap.
    if (w_ > 0 && h_ > 0 && w_ * h_ > best_area) best_area = w_ * h_, best = Monitor{id};
  }
  if (best) return best;
  // Without any overlap, the window's top left corner decides.
  return nearest(s, PointI{rec->rect.left, rec->rect.top});
}

RectI virtual_screen() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return detail::monitors_bounds(s);
}

std::vector<Monitor> monitors() {
  return enumerate_monitors().value_or(std::vector<Monitor>{});
}

std::optional<DpiContext> set_thread_dpi_context(DpiContext context) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (detail::take_failure(s, sim::Api::kSetDpiContext)) return std::nullopt;
  s.logs.dpi_contexts.push_back(context.value);
  // A thread's first switch inserts the unaware value, so it gets -1 back; later ones get what
  // they set before.
  auto [it, made] = s.dpi_contexts.try_emplace(std::this_thread::get_id(), kDpiUnawareValue);
  return DpiContext{std::exchange(it->second, context.value)};
}

}  // namespace tw::platform
