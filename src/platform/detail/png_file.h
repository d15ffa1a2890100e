// Writes an RGBA image to a PNG file with libpng. Private to the platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/base/error/error.h"

namespace tw::platform::detail {

// `rgba` holds width × height pixels of R, G, B, A (not premultiplied).
[[nodiscard]] Result<void> write_png(const std::filesystem::path& path, std::int32_t width,
                                     std::int32_t height, std::span<const std::uint8_t> rgba);

// Premultiplied BGRA to straight RGBA.
std::vector<std::uint8_t> unpremultiply_to_rgba(std::span<const std::uint8_t> bgra);

}  // namespace tw::platform::detail
