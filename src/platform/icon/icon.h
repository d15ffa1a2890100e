// Icons made from pixels: a premultiplied BGRA image becomes an icon handle
// that tray icons and windows show. Loading icons from files is not here.
#pragma once

#include <cstdint>
#include <span>

#include "core/base/error/error.h"

namespace tw::platform {

// An icon handle; 0 is no icon.
struct Icon {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const Icon&, const Icon&) = default;
};

// Makes an icon of width × height pixels, row by row from the top, each B,
// G, R, A with colour premultiplied by alpha. Fails for a size below 1 or a
// buffer of the wrong size.
[[nodiscard]] Result<Icon> create_icon_from_pixels(std::int32_t width, std::int32_t height,
                                                   std::span<const std::uint8_t> bgra);
// Frees the icon; false for no icon or one already destroyed.
bool destroy_icon(Icon icon);

}  // namespace tw::platform
