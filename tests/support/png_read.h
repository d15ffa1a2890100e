// Reads a PNG file back as straight RGBA rows (libpng's simplified API), for
// tests that check what a drawing wrote.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tw::testing {

// The image's pixels as R, G, B, A bytes row by row; empty when it cannot be
// read. `w` and `h` get its size.
inline std::vector<std::uint8_t> read_png(const std::filesystem::path& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return out;
}

}  // namespace tw::testing
