#include "labs/controls/data_url.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

// Premultiplied pixels of several opacities.
const png::Image kPicture{
    3, 2, {0xFFFF0000, 0x80402010, 0x00000000, 0x01010101, 0xC0C08040, 0xFF00FF00}};

TEST(DataUrl, EncodingThenDecodingKeepsThePixelsUpToPremultipliedPrecision) {
  const auto url = encode_data_url(kPicture);
  ASSERT_TRUE(url);
  ASSERT_TRUE(url->starts_with(kPngDataUrlPrefix));
  EXPECT_EQ((url->size() - kPngDataUrlPrefix.size()) % 4, 0u);

  // Without the padding, and with white space around, it reads the same.
  std::string unpadded = *url;
  while (unpadded.ends_with('=')) unpadded.pop_back();
  for (const std::string& text : {*url, "  \n" + unpadded + "\t "}) {
    const auto back = decode_data_url(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 3);
    ASSERT_EQ(back->height, 2);
    for (std::size_t i = 0; i < kPicture.pixels.size(); ++i) {
      for (int shift : {0, 8, 16, 24}) {
        const int want = (kPicture.pixels[i] >> shift) & 0xFF;
        const int got = (back->pixels[i] >> shift) & 0xFF;
        EXPECT_LE(std::abs(want - got), 1) << "pixel " << i << " shift " << shift;
      }
    }
  }
}

TEST(DataUrl, RefusesAnythingButAPngDataUrl) {
  const std::string url = *encode_data_url(kPicture);
  const std::string payload = url.substr(kPngDataUrlPrefix.size());
  std::string inner_space = url;
  inner_space.insert(url.size() / 2, " ");
  std::string line_break = url;
  line_break.insert(url.size() / 2, "\n");
  std::string dash = url;
  dash[kPngDataUrlPrefix.size() + 4] = '-';
  const std::vector<std::uint8_t> tall_rgba(4 * 100000, 0xFF);
  const auto tall_png = png::encode_png(1, 100000, tall_rgba);
  ASSERT_TRUE(tall_png);
  const png::Image tall{1, 100000, std::vector<raster::Pixel>(100000, 0xFFFFFFFF)};

  const std::string cases[] = {
      "",
      std::string(kPngDataUrlPrefix),
      std::string(kPngDataUrlPrefix) + "====",
      "DATA:image/png;base64," + payload,
      "data:image/PNG;base64," + payload,
      "data:image/jpeg;base64," + payload,
      inner_space,
      line_break,
      dash,
      std::string(kPngDataUrlPrefix) + "bm90IGEgcG5nIGZpbGUgYXQgYWxs",  // "not a png file at all"
      *encode_data_url(tall),
  };
  for (const auto& text : cases) EXPECT_FALSE(decode_data_url(text)) << text.substr(0, 60);
}

TEST(DataUrl, EncodingFailsForAPictureThePngWriterRefuses) {
  EXPECT_FALSE(encode_data_url(png::Image{0, 0, {}}));
  EXPECT_FALSE(encode_data_url(png::Image{2, 2, {0, 0, 0}}));
}

}  // namespace
}  // namespace tw::labs
