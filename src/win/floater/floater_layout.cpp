#include "win/floater/floater_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/numeric/nearest.h"

namespace tw::win {

namespace {

constexpr std::int32_t kSides[] = {40, 56, 72};
constexpr double kMargin = 24;
constexpr double kDefaultRightGap = 32;
constexpr double kDefaultHeightShare = 0.62;
constexpr std::uint32_t kIdleFloor = 20;

std::int32_t to_i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

const labs::LabsMonitor& primary_of(std::span<const labs::LabsMonitor> monitors) {
  const auto it = std::ranges::find_if(monitors, &labs::LabsMonitor::primary);
  return it != monitors.end() ? *it : monitors.front();
}

}  // namespace

std::int32_t floater_side(std::uint8_t size, double scale) {
  return numeric::nearest_i32(kSides[std::min<std::size_t>(size, 2)] * scale);
}

std::pair<std::int32_t, std::int32_t> clamp_floater(const labs::LabsMonitor& monitor,
                                                    std::int32_t x, std::int32_t y,
                                                    std::int32_t size) {
  const zones::Rect& a = monitor.work_area;
  const std::int64_t margin = numeric::nearest_i32(kMargin * monitor.scale);
  const std::int64_t right = std::int64_t{a.x} + a.width;
  const std::int64_t bottom = std::int64_t{a.y} + a.height;
  const std::int64_t cx = std::max(a.x + margin, std::min<std::int64_t>(x, right - size - margin));
  const std::int64_t cy =
      std::max<std::int64_t>(a.y, std::min<std::int64_t>(y, bottom - size - margin));
  return {to_i32(cx), to_i32(cy)};
}

std::optional<FloaterPlace> layout_floater_place(const config::FloaterSettings& settings,
                                                 std::span<const labs::LabsMonitor> monitors) {
  if (monitors.empty()) return std::nullopt;
  const labs::LabsMonitor* custom = nullptr;
  if (settings.position == "custom") {
    const auto it = std::ranges::find(monitors, settings.display, &labs::LabsMonitor::name);
    if (it != monitors.end()) custom = &*it;
  }
  const labs::LabsMonitor& monitor = custom != nullptr ? *custom : primary_of(monitors);
  const zones::Rect& a = monitor.work_area;
  const double scale = monitor.scale;
  const std::int32_t side = floater_side(settings.size, scale);
  std::int64_t x = 0;
  std::int64_t y = 0;
  if (custom != nullptr) {
    x = std::int64_t{a.x} + numeric::nearest_i32(settings.offset.x * scale);
    y = std::int64_t{a.y} + numeric::nearest_i32(settings.offset.y * scale);
  } else {
    x = std::int64_t{a.x} + a.width - side - numeric::nearest_i32(kDefaultRightGap * scale);
    y = std::int64_t{a.y} + static_cast<std::int64_t>(std::trunc(a.height * kDefaultHeightShare)) -
        side / 2;
  }
  const auto [cx, cy] = clamp_floater(monitor, to_i32(x), to_i32(y), side);
  return FloaterPlace{cx, cy, side, scale};
}

const labs::LabsMonitor* floater_monitor(std::span<const labs::LabsMonitor> monitors,
                                         std::int32_t x, std::int32_t y, std::int32_t size) {
  if (monitors.empty()) return nullptr;
  const std::int64_t cx = std::int64_t{x} + size / 2;
  const std::int64_t cy = std::int64_t{y} + size / 2;
  for (const labs::LabsMonitor& m : monitors) {
    const zones::Rect& a = m.work_area;
    if (cx >= a.x && cx < std::int64_t{a.x} + a.width && cy >= a.y &&
        cy < std::int64_t{a.y} + a.height) {
      return &m;
    }
  }
  return &primary_of(monitors);
}

void store_floater_place(config::FloaterSettings& settings, const labs::LabsMonitor& monitor,
                         std::int32_t x, std::int32_t y) {
  settings.position = "custom";
  settings.display = monitor.name;
  settings.offset.x =
      numeric::nearest_i32((static_cast<double>(x) - monitor.work_area.x) / monitor.scale);
  settings.offset.y =
      numeric::nearest_i32((static_cast<double>(y) - monitor.work_area.y) / monitor.scale);
}

std::uint32_t floater_opacity(const config::FloaterSettings& settings, bool drawing) {
  if (drawing) return settings.drawing_opacity;
  return std::max<std::uint32_t>(settings.idle_opacity, kIdleFloor);
}

}  // namespace tw::win
