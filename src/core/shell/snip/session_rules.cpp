#include "core/shell/snip/session_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace tw::snip {

double monitor_scale(std::optional<std::uint32_t> dpi) {
  return std::clamp(static_cast<double>(dpi.value_or(96)) / 96.0, 1.0, 4.0);
}

std::optional<Rect> gesture_area(const std::optional<Rect>& box, const Rect& virtual_screen) {
  if (!box) return std::nullopt;
  const Rect area = intersection(*box, virtual_screen);
  if (area.width < 10 || area.height < 10) return std::nullopt;
  return area;
}

std::string box_text(const std::optional<Rect>& box) {
  if (!box) return "无";
  return fmt::format("x={}, y={}, w={}, h={}", box->x, box->y, box->width, box->height);
}

void RegionSlot::remember(const Rect& region) {
  const poisonable_mutex::guard held(mutex_);
  region_ = region;
}

std::optional<Rect> RegionSlot::recall() const {
  const poisonable_mutex::guard held(mutex_);
  if (held.poisoned()) return std::nullopt;
  return region_;
}

RegionSlot& last_region() {
  static RegionSlot slot;
  return slot;
}

}  // namespace tw::snip
