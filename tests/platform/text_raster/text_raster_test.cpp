#include "platform/text_raster/text_raster.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

struct Canvas {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> bytes;
  Canvas(std::int32_t w, std::int32_t h)
      : width(w), height(h), bytes(static_cast<std::size_t>(w) * h, 0) {}
  CoverageImage image() { return {bytes, width, height, width}; }
  std::uint8_t at(std::int32_t x, std::int32_t y) const {
    return bytes[static_cast<std::size_t>(y) * width + x];
  }
  // The columns of row `y` that hold any coverage, as a string of '#' and '.'.
  std::string row(std::int32_t y) const {
    std::string out;
    for (std::int32_t x = 0; x < width; ++x) out += at(x, y) == 255 ? '#' : at(x, y) ? '?' : '.';
    return out;
  }
};

TEST(TextRaster, BoxGlyphsAdvanceSixTenthsOfTheSizeAndLeaveSpacesBlank) {
  FontCache fonts(FontSource::kBoxGlyphs);
  auto font = fonts.font("Segoe UI", 10);
  ASSERT_THAT(font, IsOk());
  // "中" is one character: one box, like any other.
  auto shaped = (*font)->shape("ab \xE4\xB8\xAD");
  ASSERT_THAT(shaped, IsOk());
  EXPECT_EQ(shaped->extent, (TextExtent{24, 10}));
  Canvas c(26, 11);
  draw_text(*shaped, c.image());
  EXPECT_EQ(c.row(0), "#####.#####.......#####...");
  EXPECT_EQ(c.row(9), c.row(0));
  EXPECT_EQ(c.row(10), std::string(26, '.'));

  // Cut at the image's edge, never past it.
  Canvas small(8, 4);
  draw_text(*shaped, small.image());
  EXPECT_EQ(small.row(3), "#####.##");
}

// 14 px boxes advance 8.4 px: each stop is the rounded extent of the text
// before it, at the byte where its character ends.
TEST(TextRaster, BoxGlyphStopsAreTheExtentsOfEachPrefix) {
  FontCache fonts(FontSource::kBoxGlyphs);
  auto font = fonts.font("Segoe UI", 14);
  ASSERT_THAT(font, IsOk());
  EXPECT_EQ((*font)->line_height(), 14);
  auto shaped = (*font)->shape("ab \xC3\xA9\xE4\xB8\xAD");
  ASSERT_THAT(shaped, IsOk());
  EXPECT_THAT(shaped->partial_extents,
              ::testing::ElementsAre(PenStop{1, 8}, PenStop{2, 17}, PenStop{3, 25}, PenStop{5, 34},
                                     PenStop{8, 42}));
  EXPECT_EQ(shaped->extent.width, 42);
  auto empty = (*font)->shape("");
  ASSERT_THAT(empty, IsOk());
  EXPECT_TRUE(empty->partial_extents.empty());
}

TEST(TextRaster, FontsAreOpenedOncePerFaceSizeAndWeight) {
  FontCache fonts(FontSource::kBoxGlyphs);
  auto a = fonts.font("Segoe UI", 24);
  auto again = fonts.font("Segoe UI", 24);
  ASSERT_THAT(a, IsOk());
  ASSERT_THAT(again, IsOk());
  EXPECT_EQ(*a, *again);
  EXPECT_EQ(fonts.fonts_made(), 1u);
  ASSERT_THAT(fonts.font("Segoe UI", 25), IsOk());
  ASSERT_THAT(fonts.font("Malgun Gothic", 24), IsOk());
  ASSERT_THAT(fonts.font("Segoe UI", 24, FontWeight::kRegular), IsOk());
  EXPECT_EQ(fonts.fonts_made(), 4u);
  EXPECT_FALSE(fonts.font("Segoe UI", 0).has_value());
}

bool noto_installed() {
  return std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
}

TEST(TextRaster, FaceNamesMapToTheInstalledFamilies) {
  struct Row {
    std::string_view face;
    std::string_view cjk_family;  // when Noto Sans CJK is installed
  };
  const Row rows[] = {
      {"Microsoft YaHei UI", "Noto Sans CJK SC"},
      {"Microsoft JhengHei UI", "Noto Sans CJK TC"},
      {"Yu Gothic UI", "Noto Sans CJK JP"},
      {"Malgun Gothic", "Noto Sans CJK KR"},
      {"Segoe UI", ""},
      {"No Such Face", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.face);
    auto file = installed_font_file(row.face, true);
    ASSERT_THAT(file, IsOk());
    if (!row.cjk_family.empty() && noto_installed()) {
      EXPECT_EQ(file->family, row.cjk_family);
      EXPECT_THAT(file->path, ::testing::EndsWith("NotoSansCJK-Bold.ttc"));
    } else {
      EXPECT_EQ(file->family, "");
      EXPECT_THAT(file->path, ::testing::EndsWith("DejaVuSans-Bold.ttf"));
    }
  }
}

TEST(TextRaster, InstalledFontsShapeAndDrawRealGlyphs) {
  FontCache fonts;
  auto font = fonts.font("Segoe UI", 24);
  ASSERT_THAT(font, IsOk());
  auto shaped = (*font)->shape("Hi");
  ASSERT_THAT(shaped, IsOk());
  // DejaVu Sans Bold at 24 px: about 28 px a line, "Hi" about 26 px wide.
  EXPECT_THAT(shaped->extent.height, ::testing::AllOf(::testing::Ge(26), ::testing::Le(32)));
  EXPECT_THAT(shaped->extent.width, ::testing::AllOf(::testing::Ge(20), ::testing::Le(34)));
  Canvas c(64, 32);
  draw_text(*shaped, c.image());
  // The H's left stem is solid from its top to the baseline.
  const std::int32_t stem_x = 3;
  std::int32_t solid_rows = 0;
  for (std::int32_t y = 0; y < c.height; ++y) solid_rows += c.at(stem_x, y) == 255;
  EXPECT_GE(solid_rows, 15);
  // Nothing is drawn right of the text.
  for (std::int32_t y = 0; y < c.height; ++y) EXPECT_EQ(c.at(shaped->extent.width + 2, y), 0);
}

// A mark HarfBuzz joins to its letter shares the letter's cluster: the stop
// between them splits its advance, and the stops after it are the prefix's.
TEST(TextRaster, InstalledFontStopsSplitAClusterBetweenItsCharacters) {
  FontCache fonts;
  auto font = fonts.font("Segoe UI", 24);
  ASSERT_THAT(font, IsOk());
  const auto width = [&](std::string_view text) {
    auto shaped = (*font)->shape(text);
    EXPECT_THAT(shaped, IsOk());
    return shaped ? shaped->extent.width : -1;
  };
  auto shaped = (*font)->shape("xe\xCC\x81x");  // x, e, a combining acute, x
  ASSERT_THAT(shaped, IsOk());
  ASSERT_EQ(shaped->partial_extents.size(), 4u);
  const auto& stops = shaped->partial_extents;
  // Kerning may move a letter a pixel from its width alone.
  EXPECT_EQ(stops[0].end, 1u);
  EXPECT_NEAR(stops[0].x, width("x"), 1);
  EXPECT_GT(stops[1].x, stops[0].x);
  EXPECT_LT(stops[1].x, stops[2].x);
  EXPECT_EQ(stops[1].end, 2u);
  EXPECT_EQ(stops[2].end, 4u);
  EXPECT_NEAR(stops[2].x, width("xe\xCC\x81"), 1);
  EXPECT_EQ(stops[3], (PenStop{5, shaped->extent.width}));
  EXPECT_EQ((*font)->line_height(), shaped->extent.height);
  // An invalid byte is one character of its own.
  auto bad = (*font)->shape(
      "a\xFF"
      "b");
  ASSERT_THAT(bad, IsOk());
  ASSERT_EQ(bad->partial_extents.size(), 3u);
  EXPECT_EQ(bad->partial_extents[1].end, 2u);
}

TEST(TextRaster, CharactersTheFaceLacksComeFromTheCjkFamily) {
  if (!noto_installed()) GTEST_SKIP() << "Noto Sans CJK is not installed";
  FontCache fonts;
  auto font = fonts.font("Segoe UI", 24);
  ASSERT_THAT(font, IsOk());
  // Two full-width ideographs advance one em each.
  auto shaped = (*font)->shape("\xE4\xB8\xAD\xE6\x96\x87");
  ASSERT_THAT(shaped, IsOk());
  EXPECT_EQ(shaped->extent.width, 48);
  ASSERT_EQ(shaped->glyphs.size(), 2u);
  Canvas c(64, 40);
  draw_text(*shaped, c.image());
  EXPECT_GT(std::count(c.bytes.begin(), c.bytes.end(), 255), 60);
}

}  // namespace
}  // namespace tw::platform
