#include "labs/controls/floater.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "labs/controls/data_url.h"

namespace tw::labs {
namespace {

raster::Pixel at(const png::Image& image, std::int32_t x, std::int32_t y) {
  return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

TEST(DrawFloater, FitsAWidePictureAndCentresItVertically) {
  const png::Image wide{100, 50, std::vector<raster::Pixel>(100 * 50, 0xFFFF0000)};
  const auto image = draw_floater(64, &wide, false);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 64);
  ASSERT_EQ(image->height, 64);
  for (std::int32_t y = 0; y < 64; ++y) {
    const bool inside = y >= 16 && y < 48;
    for (std::int32_t x = 0; x < 64; ++x) {
      ASSERT_EQ(at(*image, x, y), inside ? 0xFFFF0000u : 0u) << x << "," << y;
    }
  }
}

TEST(DrawFloater, DrawsTheBuiltInDiscAndZigZagAndTheRingWhenHeld) {
  const auto plain = draw_floater(64, nullptr, false);
  ASSERT_TRUE(plain);
  EXPECT_EQ(at(*plain, 32, 8), 0xFF009EF2u);   // disc, away from the stroke
  EXPECT_EQ(at(*plain, 32, 32), 0xFFFFFFFFu);  // on the zig-zag
  EXPECT_EQ(at(*plain, 0, 0), 0u);             // outside the disc
  EXPECT_EQ(at(*plain, 32, 3), 0xFF009EF2u);

  const auto held = draw_floater(64, nullptr, true);
  ASSERT_TRUE(held);
  EXPECT_EQ(at(*held, 32, 3), 0xFFFFFFFFu);  // the ring's white middle at radius 0.45 × side
  EXPECT_EQ(at(*held, 32, 32), 0xFFFFFFFFu);
  EXPECT_EQ(at(*held, 0, 0), 0u);
}

TEST(DrawFloater, GivesNoPictureForNoSideOrOneTooLarge) {
  EXPECT_FALSE(draw_floater(0, nullptr, false));
  EXPECT_FALSE(draw_floater(6000, nullptr, false));  // past 2^25 pixels
  EXPECT_TRUE(floater_pixels(0, nullptr, true).empty());
  EXPECT_EQ(floater_pixels(5, nullptr, true).size(), 25u);
}

TEST(ApplyOpacity, ScalesEveryChannelAndKeepsTransparentPartsHitTestable) {
  const std::vector<raster::Pixel> source = {0xFFFFFFFF, 0x80800001, 0x00000000, 0x40102030};
  const struct {
    std::uint32_t percent;
    bool keep;
    std::vector<raster::Pixel> want;
  } cases[] = {
      {100, false, source},
      {150, false, source},
      {50, false, {0x7F7F7F7F, 0x40400000, 0x00000000, 0x20081018}},
      {50, true, {0x7F7F7F7F, 0x40400000, 0x01000000, 0x20081018}},
      {0, true, {0x01000000, 0x01000000, 0x01000000, 0x01000000}},
      {0, false, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto pixels = source;
    apply_opacity(pixels, c.percent, c.keep);
    EXPECT_EQ(pixels, c.want) << c.percent << " " << c.keep;
  }
}

// What the settings page shows: the side clamped, the user's picture when
// it reads, else the built-in icon, never the ring.
TEST(FloaterPreview, DrawsThePictureOrTheIconAtAClampedSide) {
  const png::Image wide{100, 50, std::vector<raster::Pixel>(100 * 50, 0xFFFF0000)};
  const std::string wide_url = *encode_data_url(wide);
  const struct {
    std::string image;
    std::uint32_t side;
    std::int32_t want_side;
    bool custom;
  } cases[] = {
      {"", 64, 64, false},
      {"", 3, 16, false},
      {"", 5000, 256, false},
      {" " + wide_url + "\n", 64, 64, true},
      {"data:image/png;base64,AAAA", 64, 64, false},  // not a PNG
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image.substr(0, 30) + " " + std::to_string(c.side));
    const auto url = floater_preview(c.image, c.side);
    ASSERT_TRUE(url);
    const auto picture = decode_data_url(*url);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, c.want_side);
    ASSERT_EQ(picture->height, c.want_side);
    const std::int32_t mid = c.want_side / 2;
    if (c.custom) {
      EXPECT_EQ(at(*picture, mid, mid), 0xFFFF0000u);
      EXPECT_EQ(at(*picture, mid, 0), 0u);
    } else {
      EXPECT_EQ(at(*picture, mid, c.want_side / 8), 0xFF009EF2u);
    }
  }
  // Where the held look has its white ring, the preview shows the disc.
  const auto plain = decode_data_url(*floater_preview("", 64));
  ASSERT_TRUE(plain);
  EXPECT_EQ(at(*plain, 32, 3), 0xFF009EF2u);
}

}  // namespace
}  // namespace tw::labs
