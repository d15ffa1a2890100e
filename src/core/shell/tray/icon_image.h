// The two tray icon images (normal and paused) as 32 × 32 premultiplied BGRA
// pixels, top-down rows. Turning them into system icons is the Windows side's job.
#pragma once

#include <array>
#include <cstddef>

#include "core/shell/raster/pixel.h"

namespace tw::tray {

inline constexpr int kIconSize = 32;

using IconPixels = std::array<raster::Pixel, std::size_t{kIconSize} * kIconSize>;

enum class IconLook { kNormal, kPaused };

// Draws the rounded-square badge with the white zigzag stroke in the look's colour.
[[nodiscard]] IconPixels draw_icon(IconLook look);

}  // namespace tw::tray
