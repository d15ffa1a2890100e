// Where a labs window's top-left corner goes for a position setting: a
// corner of the work area, the pointer, or the user's own offset. Pure.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/gesture/zones/edge_zones.h"

namespace tw::labs {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct WindowSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// `position` is "bottom_left", "bottom_center", "bottom_right", "top_left",
// "top_right", "follow" or "custom"; any other text acts as "bottom_left".
// `offset` (logical pixels) counts for "custom" only, `pointer` for "follow".
// The margin is 16 × scale; all arithmetic saturates, a scale that is not a
// number acts as 0, and the corner is kept inside the work area, its left
// and top winning for a window larger than the area.
ScreenPoint place_labs_window(const zones::Rect& work_area, WindowSize size,
                              std::string_view position, ScreenPoint offset, ScreenPoint pointer,
                              float scale);

// The pet's part of `work_area` when the key chips, `keys_height` tall, share
// its corner `position`: their height + 8 taken off the top for a "top…"
// corner, else off the bottom, but never more than the area's height.
zones::Rect pet_area_beside_keys(const zones::Rect& work_area, std::uint32_t keys_height,
                                 std::string_view position);

}  // namespace tw::labs
