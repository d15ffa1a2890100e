#include "core/shell/overlay_style/label.h"

#include <gtest/gtest.h>

#include "core/config/i18n/language.h"

namespace tw::overlay {
namespace {

using raster::alpha_of;
using raster::blue_of;
using raster::green_of;
using raster::red_of;

TEST(LabelStyle, FontSizeIsClampedTo16Through96) {
  EXPECT_EQ(clamp_font_size(10), 16u);
  EXPECT_EQ(clamp_font_size(0), 16u);
  EXPECT_EQ(clamp_font_size(24), 24u);
  EXPECT_EQ(clamp_font_size(200), 96u);
}

TEST(LabelStyle, FontFollowsTheLanguageTag) {
  for (std::size_t i = 0; i < i18n::kLanguageCount; ++i) {
    const auto lang = static_cast<i18n::Language>(i);
    SCOPED_TRACE(i18n::language_code(lang));
    EXPECT_EQ(label_font(static_cast<std::uint8_t>(i)).tag, i18n::language_code(lang));
  }
  EXPECT_EQ(label_font(0).face, "Microsoft YaHei UI");
  EXPECT_EQ(label_font(1).face, "Microsoft JhengHei UI");
  EXPECT_EQ(label_font(6).face, "Yu Gothic UI");
  EXPECT_EQ(label_font(10).face, "Malgun Gothic");
  EXPECT_EQ(label_font(2).face, "Segoe UI");
  EXPECT_EQ(label_font(11).tag, "qps-ploc");
  EXPECT_EQ(label_font(11).face, "Segoe UI");
  EXPECT_EQ(label_font(200).tag, "zh-CN");
}

TEST(LabelStyle, TextBitmapGrowsInPowersOfTwoFrom256By64) {
  EXPECT_EQ(text_bitmap_size(10, 10), (SizeI{256, 64}));
  EXPECT_EQ(text_bitmap_size(256, 64), (SizeI{256, 64}));
  EXPECT_EQ(text_bitmap_size(257, 65), (SizeI{512, 128}));
  EXPECT_EQ(text_bitmap_size(1500, 100), (SizeI{2048, 128}));
}

TEST(LabelStyle, PillMustFitTheOverlayWithItsMargins) {
  const SizeI overlay{200, 100};
  EXPECT_EQ(pill_size(100, 30, overlay), (SizeI{124, 40}));
  EXPECT_EQ(pill_size(176, 90, overlay), (SizeI{200, 100}));  // exactly fits
  EXPECT_EQ(pill_size(177, 30, overlay), std::nullopt);       // wider than overlay − 24
  EXPECT_EQ(pill_size(10, 91, overlay), std::nullopt);
  EXPECT_EQ(pill_size(INT32_MAX, 0, overlay), std::nullopt);  // no overflow into a fit
}

TEST(LabelStyle, PillIsCentredAndPushedInside) {
  const SizeI overlay{1000, 500};
  const PointI origin{-200, 100};  // overlay starts left of and below the primary's corner
  const SizeI pill{124, 41};
  struct Case {
    PointI centre, want;
  };
  const Case cases[] = {
      {{300, 350}, {438, 230}},  // 300 + 200 − 62, 350 − 100 − 20
      {{-200, 100}, {0, 0}},     // centred on the overlay's top-left corner
      {{800, 600}, {876, 459}},  // bottom-right corner
      {{INT32_MIN, INT32_MAX}, {0, 459}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.centre.x << "," << c.centre.y);
    EXPECT_EQ(pill_position(c.centre, origin, pill, overlay), c.want);
  }
}

TEST(LabelStyle, PillPixelsAreARoundedDarkBoxOfAtMostAlpha200) {
  const SizeI pill{60, 30};
  const raster::Pixel inside = pill_pixel(30, 15, pill);
  EXPECT_EQ(alpha_of(inside), 200);
  EXPECT_EQ(red_of(inside), 200 * 20 / 255);
  EXPECT_EQ(green_of(inside), 200 * 24 / 255);
  EXPECT_EQ(blue_of(inside), 200 * 28 / 255);
  // The middle of each edge is fully inside; the very corner is cut away.
  EXPECT_EQ(alpha_of(pill_pixel(30, 0, pill)), 200);
  EXPECT_EQ(alpha_of(pill_pixel(0, 15, pill)), 200);
  EXPECT_EQ(pill_pixel(0, 0, pill), 0u);
  EXPECT_EQ(pill_pixel(59, 29, pill), 0u);
  // On the corner arc the edge is soft.
  const int edge = alpha_of(pill_pixel(2, 2, pill));
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 200);
}

TEST(LabelStyle, TextCoverageAboveSevenIsLaidOverThePill) {
  const raster::Pixel pill = pill_pixel(30, 15, {60, 30});
  const Color white{255, 255, 255, 255};
  EXPECT_EQ(text_over_pill(7, white, pill), pill);
  EXPECT_EQ(text_over_pill(255, white, pill), raster::pack_bgra(255, 255, 255, 255));
  // Half-transparent red text at full coverage: a = 128, red 128, over the pill.
  const raster::Pixel half = text_over_pill(255, {128, 255, 0, 0}, pill);
  EXPECT_EQ(alpha_of(half), 128 + 200 * 127 / 255);
  EXPECT_EQ(red_of(half), 128 + red_of(pill) * 127 / 255);
  EXPECT_EQ(blue_of(half), blue_of(pill) * 127 / 255);
}

}  // namespace
}  // namespace tw::overlay
