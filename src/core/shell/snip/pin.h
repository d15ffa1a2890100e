// The sums of a pinned image's window: its zoom and opacity steps on the
// wheel and its rectangle when it is resized around a point. No window here.
#pragma once

#include <cstdint>

#include "core/shell/snip/geometry.h"

namespace tw::snip {

inline constexpr double kPinMinScale = 0.1;
inline constexpr double kPinMaxScale = 5.0;

// One wheel step of zoom: × 1.1 for a positive delta, ÷ 1.1 otherwise,
// kept within [0.1, 5].
double zoom_step(double scale, std::int32_t wheel_delta);
// One Ctrl+wheel step of the constant alpha: 25 up (255 from above 230),
// 25 down (40 once it would go below 41).
std::uint8_t opacity_step(std::uint8_t opacity, std::int32_t wheel_delta);

// The window `window` resized to width × height around `anchor` (screen
// coordinates), its previous width being `previous_width`: the image point
// under the anchor stays there. Sizes are rounded, at least 1.
Rect resize_around(const Rect& window, Point anchor, double width, double height,
                   double previous_width);

}  // namespace tw::snip
