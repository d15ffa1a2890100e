#include "platform/text_raster/text_raster.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

// The ink a glyph leaves in the drawn image, column by column.
std::vector<std::uint8_t> ink(const std::vector<std::uint8_t>& image, std::int32_t stride,
                              const PlacedGlyph& g) {
  std::vector<std::uint8_t> out;
  for (std::int32_t y = std::max(g.top, 0); y < g.top + g.height; ++y) {
    for (std::int32_t x = std::max(g.left, 0); x < std::min(g.left + g.width, stride); ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * stride + x;
      if (at < image.size()) out.push_back(image[at]);
    }
  }
  return out;
}

bool has_ink(const std::vector<std::uint8_t>& pixels) {
  return std::ranges::any_of(pixels, [](std::uint8_t c) { return c > 64; });
}

// A Chinese face (the system's fallback draws it where it is missing) for
// text of Latin and Chinese letters.
TEST(ContractTextRaster, MixedLatinAndChineseTextHasInkWhereItsGlyphsAre) {
  FontCache fonts;
  auto font = fonts.font("Microsoft YaHei UI", 24);
  ASSERT_THAT(font, IsOk());
  auto shaped = (*font)->shape("Ab 中文");
  ASSERT_THAT(shaped, IsOk());
  EXPECT_GT(shaped->extent.width, 4 * 10);
  EXPECT_GE(shaped->extent.height, 24);
  ASSERT_EQ(shaped->glyphs.size(), 4u);  // the space has no ink

  const std::int32_t width = shaped->extent.width + 8;
  const std::int32_t height = shaped->extent.height + 8;
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height, 0);
  draw_text(*shaped, {image, width, height, width});
  std::vector<std::int32_t> lefts;
  for (const PlacedGlyph& g : shaped->glyphs) {
    EXPECT_TRUE(has_ink(ink(image, width, g))) << "glyph at " << g.left;
    lefts.push_back(g.left);
  }
  EXPECT_TRUE(std::ranges::is_sorted(lefts));
  // Two Chinese letters of a real font, not the same missing-glyph box.
  EXPECT_NE(ink(image, width, shaped->glyphs[2]), ink(image, width, shaped->glyphs[3]));
  // Nothing is drawn before the first glyph or right of the text.
  for (std::int32_t y = 0; y < height; ++y) {
    EXPECT_EQ(image[static_cast<std::size_t>(y) * width + width - 1], 0) << "row " << y;
  }
}

// The same text in a regular and a bold face: the bold one leaves more ink.
TEST(ContractTextRaster, BoldTextLeavesMoreInkThanRegular) {
  FontCache fonts;
  const auto total_ink = [&](FontWeight weight) {
    auto font = fonts.font("Segoe UI", 24, weight);
    EXPECT_THAT(font, IsOk());
    if (!font) return 0;
    auto shaped = (*font)->shape("Wide Hello");
    EXPECT_THAT(shaped, IsOk());
    if (!shaped) return 0;
    const std::int32_t width = shaped->extent.width + 4;
    const std::int32_t height = shaped->extent.height + 4;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height, 0);
    draw_text(*shaped, {image, width, height, width});
    int sum = 0;
    for (const std::uint8_t c : image) sum += c;
    return sum;
  };
  const int regular = total_ink(FontWeight::kRegular);
  EXPECT_GT(regular, 0);
  EXPECT_GE(total_ink(FontWeight::kMedium), regular);
  EXPECT_GT(total_ink(FontWeight::kBold), regular * 11 / 10);
}

// Each character's stop is where the pen stands after it: rising, at the
// byte where the character ends, near the extent of the text before it and,
// for the last one, at the whole extent. Lines share the face's line height.
TEST(ContractTextRaster, StopsFollowTheCharactersUpToTheWholeExtent) {
  FontCache fonts;
  auto font = fonts.font("Segoe UI", 20, FontWeight::kMedium);
  ASSERT_THAT(font, IsOk());
  auto empty = (*font)->shape("");
  ASSERT_THAT(empty, IsOk());
  EXPECT_EQ((*font)->line_height(), empty->extent.height);
  EXPECT_GE((*font)->line_height(), 20);
  for (const std::string_view text : {"Wide Hello", "Ab \xE4\xB8\xAD\xE6\x96\x87 x"}) {
    SCOPED_TRACE(text);
    auto shaped = (*font)->shape(text);
    ASSERT_THAT(shaped, IsOk());
    const auto& stops = shaped->partial_extents;
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back(), (PenStop{text.size(), shaped->extent.width}));
    std::size_t previous_end = 0;
    std::int32_t previous_x = 0;
    for (const PenStop& stop : stops) {
      EXPECT_GT(stop.end, previous_end);
      EXPECT_GT(stop.x, previous_x) << "after byte " << stop.end;
      auto prefix = (*font)->shape(text.substr(0, stop.end));
      ASSERT_THAT(prefix, IsOk());
      EXPECT_NEAR(stop.x, prefix->extent.width, 2) << "after byte " << stop.end;
      previous_end = stop.end;
      previous_x = stop.x;
    }
  }
}

}  // namespace
}  // namespace tw::platform
