#include "core/shell/snip/pin.h"

#include <algorithm>
#include <cmath>

namespace tw::snip {

namespace {

constexpr double kZoomFactor = 1.1;
constexpr int kOpacityStep = 25;

std::int32_t rounded(double v) {
  return clamp_to_i32(static_cast<std::int64_t>(std::round(v)));
}

}  // namespace

double zoom_step(double scale, std::int32_t wheel_delta) {
  const double next = wheel_delta > 0 ? scale * kZoomFactor : scale / kZoomFactor;
  return std::clamp(next, kPinMinScale, kPinMaxScale);
}

std::uint8_t opacity_step(std::uint8_t opacity, std::int32_t wheel_delta) {
  if (wheel_delta > 0)
    return opacity > 230 ? 255 : static_cast<std::uint8_t>(opacity + kOpacityStep);
  const int lowered = opacity - kOpacityStep;
  return lowered < 41 ? 40 : static_cast<std::uint8_t>(lowered);
}

Rect resize_around(const Rect& window, Point anchor, double width, double height,
                   double previous_width) {
  const double f = previous_width > 0 ? width / previous_width : 1.0;
  return {rounded(anchor.x - (anchor.x - static_cast<double>(window.x)) * f),
          rounded(anchor.y - (anchor.y - static_cast<double>(window.y)) * f),
          std::max(1, rounded(width)), std::max(1, rounded(height))};
}

}  // namespace tw::snip
