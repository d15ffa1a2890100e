// Icons made from pixels: a premultiplied BGRA image becomes an icon handle
// that tray icons and windows show; and a file's own icon read back as pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// A file's first icon as the shell extracts it, side × side, top row first:
// the colour bitmap's B, G, R, A bytes (alpha may be all zero) and the AND
// mask's 32-bit values (first byte 0 where the icon is opaque).
struct FileIcon {
  std::int32_t side = 0;
  std::vector<std::uint8_t> colour{};
  std::vector<std::uint32_t> mask{};
  friend bool operator==(const FileIcon&, const FileIcon&) = default;
};

// The icon of `path` at `side` pixels; none when the file has no icon, the
// icon has no colour bitmap, or the shell gives another size.
[[nodiscard]] std::optional<FileIcon> file_icon(std::string_view path, std::int32_t side);

}  // namespace tw::platform
