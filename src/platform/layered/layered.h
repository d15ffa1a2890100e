// Layered windows: presenting a premultiplied BGRA surface to one of our
// windows (whole or a dirty part), which the desktop composes over the
// screen in Z order (the first good present shows the window), or one alpha
// for a window that paints itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

struct LayeredPresent {
  PointI pos{};  // the window's new top-left, screen pixels
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width × height pixels, row by row, each B, G, R, A with colour
  // premultiplied by alpha.
  std::span<const std::uint8_t> bgra{};
  // Only this part (surface coordinates) changed; none: the whole surface.
  std::optional<RectI> dirty{};
};

// Zeroed pixel memory for a surface of width × height premultiplied 32-bit
// pixels (see `LayeredPresent`); fails for a size below 1 or one that cannot
// be held.
[[nodiscard]] Result<std::vector<std::uint32_t>> make_surface(std::int32_t width,
                                                              std::int32_t height);

// Copies the surface into the window's store. Fails for a window that is not
// ours or not layered, a size below 1, a buffer of the wrong size, or a dirty
// rectangle outside the surface.
[[nodiscard]] Result<void> update_layered(Window w, const LayeredPresent& present);

// Gives a layered window that paints itself the usual way (kWmPaint, not
// update_layered) one alpha for all of it, 255 opaque. Fails for a window
// that is not ours or not layered.
[[nodiscard]] Result<void> set_layered_alpha(Window w, std::uint8_t alpha);
// That alpha; none when the window has none set or is not one of ours.
std::optional<std::uint8_t> layered_alpha(Window w);

}  // namespace tw::platform
