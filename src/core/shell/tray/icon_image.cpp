#include "core/shell/tray/icon_image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/shell/raster/distance.h"

namespace tw::tray {
namespace {

struct Rgb {
  double r, g, b;
};

constexpr std::array<Rgb, 2> kBaseColour{{
    {0.0, 0.62, 0.95},   // normal
    {0.55, 0.57, 0.60},  // paused
}};

constexpr std::array<raster::PointD, 4> kStroke{{{7, 11}, {13.5, 21}, {19, 13}, {25, 21}}};

constexpr double kSquareLow = 7;
constexpr double kSquareHigh = 25;
constexpr double kCornerRadius = 7;
constexpr double kStrokeHalfWidth = 2.3;

double distance_to_square(double x, double y) {
  const double dx = std::max({kSquareLow - x, 0.0, x - kSquareHigh});
  const double dy = std::max({kSquareLow - y, 0.0, y - kSquareHigh});
  return std::hypot(dx, dy);
}

double distance_to_stroke(raster::PointD p) {
  double best = INFINITY;
  for (std::size_t i = 1; i < kStroke.size(); ++i) {
    best = std::min(best, raster::distance_to_segment(p, kStroke[i - 1], kStroke[i]));
  }
  return best;
}

std::uint8_t to_byte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

}  // namespace

IconPixels draw_icon(IconLook look) {
  const Rgb base = kBaseColour[look == IconLook::kPaused ? 1 : 0];
  IconPixels out{};
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const raster::PointD p{x + 0.5, y + 0.5};
      const double s = std::clamp(0.5 - (distance_to_square(p.x, p.y) - kCornerRadius), 0.0, 1.0);
      const double w = std::clamp(kStrokeHalfWidth - distance_to_stroke(p), 0.0, 1.0) * s;
      const auto channel = [&](double c) { return to_byte((c * (1.0 - w) + w) * s); };
      out[static_cast<std::size_t>(y * kIconSize + x)] =
          raster::pack_bgra(channel(base.b), channel(base.g), channel(base.r), to_byte(s));
    }
  }
  return out;
}

}  // namespace tw::tray
