// The trail's drawing rules that need no surface: core radius from the width
// setting, smoothing, how many pieces a segment is cut into, the glow profile
// and its pixels, present merging and the fade. The surface work is the
// Windows overlay's.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "core/shell/overlay_style/color.h"
#include "core/shell/raster/pixel.h"

namespace tw::overlay {

// A new point moves the trail this fraction of the way from the last point.
inline constexpr double kSmoothing = 0.55;
// A segment is drawn in at most this many straight pieces.
inline constexpr std::int32_t kMaxPieces = 48;
// Presents closer together than this are merged into the next one.
inline constexpr std::chrono::milliseconds kPresentMerge{6};

// The fade darkens every channel by kFadeFactor / 65536 (about 0.722) once a
// tick; the fifth tick erases what is left.
inline constexpr std::uint8_t kFadeSteps = 5;
inline constexpr std::chrono::milliseconds kFadeInterval{16};
inline constexpr std::uint32_t kFadeFactor = 47333;

// Core radius in pixels for a trail width: max(width × 0.5 + 0.4, 1.0), and
// 1.0 for a width that is not a number.
[[nodiscard]] double trail_radius(double width);

// Pieces for a curve of `length` pixels: ceil(length / 3) within
// 1..kMaxPieces; 0 (draw nothing) when the length is not a number.
[[nodiscard]] std::int32_t piece_count(double length);

// The three bands of the glow around a piece, for a core radius r.
struct GlowProfile {
  double core_limit = 0;    // r + 0.5, full strength 255
  double middle_limit = 0;  // 2r + 0.5, strength 110
  double outer_limit = 0;   // 4r + 0.5, strength 36
  double box_margin = 0;    // 4r + 1.5: how far past a piece's ends pixels are visited

  [[nodiscard]] static GlowProfile for_radius(double radius);
  // The strongest band value 0..255 at distance `d` from the piece.
  [[nodiscard]] inline double value(double d) const;
};

// The alpha of the trail pixel for a band value in `color`; 0 for a value
// below 1.
[[nodiscard]] std::uint8_t glow_alpha(double value, Color color);

// The premultiplied trail pixel for a band value in `color`; 0 (leave the
// surface alone) for a value below 1.
[[nodiscard]] raster::Pixel glow_pixel(double value, Color color);

// glow_pixel for a value whose glow_alpha is already known.
[[nodiscard]] raster::Pixel glow_pixel_of_alpha(std::uint8_t alpha, Color color);

// One fade step of a pixel: every channel, alpha included, times
// kFadeFactor / 65536, truncated.
[[nodiscard]] raster::Pixel fade_pixel(raster::Pixel p);

// ---- inline bodies: these run once a trail pixel ----

inline double GlowProfile::value(double d) const {
  const auto band = [d](double limit, double strength) {
    return std::min(std::max(limit - d, 0.0), 1.0) * strength;
  };
  return std::max(std::max(band(core_limit, 255.0), band(middle_limit, 110.0)),
                  band(outer_limit, 36.0));
}

inline std::uint8_t glow_alpha(double value, Color color) {
  if (!(value >= 1.0)) return 0;
  return static_cast<std::uint8_t>(std::min(std::max(value * color.alpha / 255.0, 0.0), 255.0));
}

inline raster::Pixel glow_pixel_of_alpha(std::uint8_t alpha, Color color) {
  const auto scaled = [a = std::uint32_t{alpha}](std::uint8_t c) {
    return static_cast<std::uint8_t>(a * c / 255);
  };
  return raster::pack_bgra(scaled(color.blue), scaled(color.green), scaled(color.red), alpha);
}

inline raster::Pixel glow_pixel(double value, Color color) {
  return glow_pixel_of_alpha(glow_alpha(value, color), color);
}

}  // namespace tw::overlay
