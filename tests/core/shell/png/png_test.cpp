#include "core/shell/png/png.h"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/files/file_system.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::png {
namespace {

using ::testing::HasSubstr;
using tw::testing::HasCode;
using tw::testing::IsOk;

// A PNG in a format encode_png never writes, through libpng's simplified API.
std::vector<std::uint8_t> simplified_png(std::uint32_t width, std::uint32_t height,
                                         std::uint32_t format, const void* pixels,
                                         const void* colormap = nullptr,
                                         std::uint32_t colormap_entries = 0) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = colormap_entries;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels, 0, colormap));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
  out.resize(size);
  return out;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5],
               std::span<const std::uint8_t> data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_u32(out, static_cast<std::uint32_t>(crc32(0, out.data() + type_at, out.size() - type_at)));
}

// A well-formed start of an RGBA file claiming width × height, cut off
// after the header of its (empty) first picture data.
std::vector<std::uint8_t> header_only(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_u32(ihdr, width);
  put_u32(ihdr, height);
  for (std::uint8_t b : {8, 6, 0, 0, 0}) ihdr.push_back(b);
  put_chunk(out, "IHDR", ihdr);
  put_chunk(out, "IDAT", {});
  return out;
}

TEST(Png, PremultipliedPixelsSurviveUnpremultiplyEncodeAndDecode) {
  // Every alpha, with colour up to it, including the fully transparent.
  std::vector<std::uint32_t> original;
  for (std::uint32_t a = 0; a < 256; ++a) {
    original.push_back(a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | a);
  }
  const auto bytes = std::as_bytes(std::span(original));
  const auto rgba =
      unpremultiply_to_rgba({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  const auto file = encode_png(16, 16, rgba);
  ASSERT_THAT(file, IsOk());
  const auto image = decode_png(*file);
  ASSERT_THAT(image, IsOk());
  ASSERT_EQ(image->width, 16);
  ASSERT_EQ(image->height, 16);
  ASSERT_EQ(image->pixels.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      const int want = static_cast<int>((original[i] >> shift) & 0xFF);
      const int got = static_cast<int>((image->pixels[i] >> shift) & 0xFF);
      EXPECT_LE(std::abs(want - got), 1) << "pixel " << i << " byte " << shift / 8;
    }
  }
}

TEST(Png, DecodesPaletteGreyAndSixteenBitToPremultipliedBgra) {
  // Palette: opaque red and half-transparent green (PLTE with tRNS).
  const std::uint8_t palette[] = {255, 0, 0, 255, 0, 255, 0, 128};
  const std::uint8_t indices[] = {0, 1};
  const auto paletted =
      decode_png(simplified_png(2, 1, PNG_FORMAT_RGBA_COLORMAP, indices, palette, 2));
  ASSERT_THAT(paletted, IsOk());
  EXPECT_THAT(paletted->pixels, ::testing::ElementsAre(0xFFFF0000u, 0x80008000u));

  const std::uint8_t grey[] = {0, 200};
  const auto grey_image = decode_png(simplified_png(2, 1, PNG_FORMAT_GRAY, grey));
  ASSERT_THAT(grey_image, IsOk());
  EXPECT_THAT(grey_image->pixels, ::testing::ElementsAre(0xFF000000u, 0xFFC8C8C8u));

  const std::uint16_t wide[] = {0xFFFF, 0x8080, 0x0000};
  const auto wide_image = decode_png(simplified_png(1, 1, PNG_FORMAT_LINEAR_RGB, wide));
  ASSERT_THAT(wide_image, IsOk());
  EXPECT_THAT(wide_image->pixels, ::testing::ElementsAre(0xFFFF8000u));
}

TEST(Png, IndexedEncodingIsAPaletteWithTransparencyThatDecodesBack) {
  // Opaque red, clear, red again and half-transparent green: three entries.
  const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 128};
  const auto file = encode_indexed_png(4, 1, rgba);
  ASSERT_THAT(file, IsOk());
  // IHDR: bit depth 8, colour type 3 (palette), no interlace.
  ASSERT_GT(file->size(), 33u);
  EXPECT_EQ((*file)[24], 8);
  EXPECT_EQ((*file)[25], 3);
  EXPECT_EQ((*file)[28], 0);
  const std::string bytes(file->begin(), file->end());
  const auto plte = bytes.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(bytes[plte - 1]), 9u);  // 3 entries × RGB
  const auto trns = bytes.find("tRNS");
  ASSERT_NE(trns, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(bytes[trns - 1]), 3u);
  const auto decoded = decode_png(*file);
  ASSERT_THAT(decoded, IsOk());
  EXPECT_THAT(decoded->pixels,
              ::testing::ElementsAre(0xFFFF0000u, 0x00000000u, 0xFFFF0000u, 0x80008000u));

  std::vector<std::uint8_t> many(257 * 4, 255);
  for (std::size_t i = 0; i < 257; ++i)
    many[i * 4] = static_cast<std::uint8_t>(i), many[i * 4 + 1] = i > 255;
  EXPECT_FALSE(encode_indexed_png(257, 1, many));
  EXPECT_TRUE(encode_indexed_png(256, 1, std::span(many).first(256 * 4)));
  EXPECT_FALSE(encode_indexed_png(2, 1, rgba));
}

TEST(Png, DamagedOrOversizedFilesAreErrors) {
  std::vector<std::uint8_t> rgba(8 * 8 * 4, 0x7F);
  const auto good = encode_png(8, 8, rgba);
  ASSERT_THAT(good, IsOk());

  std::vector<std::uint8_t> bad_crc = *good;
  bad_crc[8 + 8 + 13] ^= 0x01;  // the IHDR chunk's CRC
  std::vector<std::uint8_t> bad_data = *good;
  bad_data[bad_data.size() - 12 - 6] ^= 0xFF;  // inside IDAT, before its CRC and IEND
  const std::vector<std::uint8_t> truncated(good->begin(), good->begin() + good->size() / 2);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a PNG", std::vector<std::uint8_t>(64, 'x')},
      {"cut off", truncated},
      {"bad header CRC", bad_crc},
      {"bad data CRC", bad_data},
      {"20000 a side", header_only(20000, 20000)},
      {"over the pixel budget", header_only(16384, 4096)},
      {"zero wide", header_only(0, 10)},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(decode_png(c.file), HasCode(ErrorCode::kInvalidArgument)) << c.what;
  }
  // Refused on its header, before room for its pixels is made.
  EXPECT_THAT(decode_png(header_only(16384, 4096)), tw::testing::ErrText(HasSubstr("too large")));
}

TEST(Png, EncodeRefusesASizeThatDoesNotMatchThePixels) {
  const std::vector<std::uint8_t> rgba(4 * 4 * 4);
  EXPECT_THAT(encode_png(4, 3, rgba), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(encode_png(0, 16, rgba), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(encode_png(-4, -4, rgba), HasCode(ErrorCode::kInvalidArgument));
}

TEST(Png, SaveWritesTheEncodedFileAndReportsAMissingFolder) {
  tw::testing::TempDir dir;
  const std::vector<std::uint8_t> rgba = {1, 2, 3, 255};
  auto& fs = files::system_file_system();
  ASSERT_THAT(save_png(fs, dir.path() / "one.png", 1, 1, rgba), IsOk());
  const auto read = fs.read_file(dir.path() / "one.png");
  ASSERT_THAT(read, IsOk());
  const auto decoded =
      decode_png(std::span(reinterpret_cast<const std::uint8_t*>(read->data()), read->size()));
  ASSERT_THAT(decoded, IsOk());
  EXPECT_THAT(decoded->pixels, ::testing::ElementsAre(0xFF010203u));
  EXPECT_THAT(save_png(fs, dir.path() / "missing" / "x.png", 1, 1, rgba), HasCode(ErrorCode::kIo));
}

}  // namespace
}  // namespace tw::png
