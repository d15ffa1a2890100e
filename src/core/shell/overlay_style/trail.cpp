/*
 * Derives stroke radius, piece count and glow limits from a width or length, and fades packed
 * pixels.
 */
#include "core/shell/overlay_style/trail.h"

#include <algorithm>
#include <cmath>

namespace tw::overlay {

double trail_radius(double width) {
  const double r = width * 0.5 + 0.4;
  return r > 1.0 ? r : 1.0;  // also catches NaN
}

std::int32_t piece_count(double length) {
  // std::clamp would pass NaN on to an integer cast, which is undefined; an infinite length just
  // ends at kMaxPieces.
  if (std::isnan(length)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::ceil(length / 3.0), 1.0, double{kMaxPieces}));
}

GlowProfile GlowProfile::for_radius(double radius) {
  return {radius + 0.5, 2.0 * radius + 0.5, 4.0 * radius + 0.5, 4.0 * radius + 1.5};
}

raster::Pixel fade_pixel(raster::Pixel p) {
  raster::Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = (p >> shift) & 0xFFu;
    // Each result stays below 256, so no channel spills into the next: 255 becomes 184, 1 becomes
    // 0.
    out |= (c * kFadeFactor / 65536u) << shift;
  }
  return out;
}

}  // namespace tw::overlay
