// The project's PNG codec over libpng: straight RGBA rows to a PNG file's
// bytes, a PNG file's bytes (any colour type and depth) to premultiplied
// BGRA pixels, and saving an image to a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "core/os/files/file_system.h"
#include "core/shell/raster/pixel.h"

namespace tw::png {

// The largest picture decode accepts: a side and the whole.
inline constexpr std::int32_t kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 25;

// A decoded picture: width × height pixels, row by row, premultiplied.
struct Image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<raster::Pixel> pixels;
};

// The PNG file of width × height straight (not premultiplied) R, G, B, A
// pixels. kInvalidArgument when the size is below 1 or does not match `rgba`.
[[nodiscard]] Result<std::vector<std::uint8_t>> encode_png(std::int32_t width, std::int32_t height,
                                                           std::span<const std::uint8_t> rgba);

// The same pixels as an 8-bit palette PNG with a transparency chunk, not
// interlaced: one palette entry per distinct R, G, B, A value in order of
// first appearance. kInvalidArgument as for encode_png, and when the picture
// has more than 256 distinct values.
[[nodiscard]] Result<std::vector<std::uint8_t>> encode_indexed_png(
    std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rgba);

// The pixels of a PNG file: palettes (with their transparency), grey and
// 16-bit channels come out as 8-bit premultiplied BGRA. kInvalidArgument for
// a damaged or cut-off file (libpng's message) and for a picture larger than
// kMaxSide a side or kMaxPixels in all.
[[nodiscard]] Result<Image> decode_png(std::span<const std::uint8_t> bytes);

// encode_png written to `path` (replaced when it exists); kIo when the file
// cannot be written.
[[nodiscard]] Result<void> save_png(files::FileSystem& fs, const std::filesystem::path& path,
                                    std::int32_t width, std::int32_t height,
                                    std::span<const std::uint8_t> rgba);

// Premultiplied B, G, R, A bytes to straight R, G, B, A, rounded to nearest;
// a pixel of alpha 0 becomes all zero.
std::vector<std::uint8_t> unpremultiply_to_rgba(std::span<const std::uint8_t> bgra);

}  // namespace tw::png
