/*
 * Computes window positions in 64-bit integers and clamps each sum back to the 32-bit range, so
 * extreme coordinates saturate and do not wrap. A position setting first picks a raw corner, which
 * is then pulled into the work area.
 */
#include "labs/runtime/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tw::labs {

namespace {

using i64 = std::int64_t;

constexpr i64 kMin = std::numeric_limits<std::int32_t>::min();
constexpr i64 kMax = std::numeric_limits<std::int32_t>::max();
constexpr i64 kPetGapBelowKeys = 8;

i64 clamp32(i64 v) {
  return std::clamp(v, kMin, kMax);
}

// A float to a 32-bit integer, truncated: NaN gives 0, beyond the range saturates.
i64 to_i32(float v) {
  // Tested first because NaN fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<float>(kMin)) return kMin;
  if (v >= static_cast<float>(kMax)) return kMax;
  return static_cast<i64>(v);
}

}  // namespace

ScreenPoint place_labs_window(const zones::Rect& work_area, WindowSize size,
                              std::string_view position, ScreenPoint offset, ScreenPoint pointer,
                              float scale) {
  const i64 left = work_area.x;
  const i64 top = work_area.y;
  const i64 right = clamp32(left + work_area.width);
  const i64 bottom = clamp32(top + work_area.height);
  const i64 width = clamp32(size.width);
  const i64 height = clamp32(size.height);
  const i64 m = to_i32(16.0f * scale);

  i64 x = clamp32(left + m);
  // These two are the "bottom_left" corner; the branches below replace one or both, so unknown
  // text keeps them.
  i64 y = clamp32(clamp32(bottom - height) - m);
  if (position == "follow") {
    x = clamp32(pointer.x + m);
    y = clamp32(pointer.y + m);
  } else if (position == "custom") {
    x = clamp32(left + to_i32(static_cast<float>(offset.x) * scale));
    y = clamp32(top + to_i32(static_cast<float>(offset.y) * scale));
  } else if (position == "bottom_center") {
    x = clamp32(left + clamp32(clamp32(right - left) - width) / 2);
  } else {
    if (position.size() >= 5 && position.ends_with("right")) {
      // With a right edge of 1920, scale 1.5 and a width of 400, the margin is 24 and x is 1496.
      x = clamp32(clamp32(right - m) - width);
    }
    if (position.starts_with("top")) y = clamp32(top + m);
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. A 1000-wide window in an 800-wide area at 0 gets the bounds 0 and 0, so x is 0.
  x = std::clamp(x, left, std::max(left, clamp32(right - width)));
  y = std::clamp(y, top, std::max(top, clamp32(bottom - height)));
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

zones::Rect pet_area_beside_keys(const zones::Rect& work_area, std::uint32_t keys_height,
                                 std::string_view position) {
  const i64 height = std::max(work_area.height, 0);
  // Chips 100 tall take 108 off a 1040-high area and leave 932; chips taller than the area leave a
  // height of 0.
  const i64 shrink = std::min(i64{keys_height} + kPetGapBelowKeys, height);
  zones::Rect area = work_area;
  if (position.starts_with("top")) area.y = static_cast<std::int32_t>(clamp32(area.y + shrink));
  area.height = static_cast<std::int32_t>(height - shrink);
  return area;
}

}  // namespace tw::labs
