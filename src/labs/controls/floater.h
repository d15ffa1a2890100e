// The floater button's picture at any size (the built-in icon or the user's
// picture scaled to fit, with a ring while held), as layered-window pixels,
// with the idle or drawing opacity. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/png/png.h"
#include "core/shell/raster/pixel.h"

namespace tw::labs {

// side × side premultiplied 0xAARRGGBB pixels: `custom` centred and fitted
// (or the built-in disc and zig-zag without one), the hold ring over it when
// `ring`. None for side 0 and for a side whose picture would be larger than
// a decoded one may be (png::kMaxSide, png::kMaxPixels).
[[nodiscard]] std::optional<png::Image> draw_floater(std::uint32_t side, const png::Image* custom,
                                                     bool ring);

// draw_floater's pixels as a layered window takes them; empty without a picture.
[[nodiscard]] std::vector<raster::Pixel> floater_pixels(std::uint32_t side,
                                                        const png::Image* custom, bool ring);

// Scales every channel by `percent` (above 100 counts as 100). With
// `keep_hit_testable`, fully transparent pixels end at alpha 1, so every part
// of the button still takes mouse and pen input.
void apply_opacity(std::span<raster::Pixel> pixels, std::uint32_t percent, bool keep_hit_testable);

// The button as the settings page previews it: the picture of the data URL
// `image` (the built-in icon when it is empty or unreadable) without the
// ring, `side` clamped to 16 … 256, as a data URL; none when it cannot be
// written.
[[nodiscard]] std::optional<std::string> floater_preview(std::string_view image,
                                                         std::uint32_t side);

}  // namespace tw::labs
