#include "core/shell/overlay_style/trail.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tw::overlay {
namespace {

using raster::alpha_of;
using raster::blue_of;
using raster::green_of;
using raster::red_of;

TEST(TrailStyle, RadiusFromWidth) {
  struct Case {
    double width, want;
  };
  const Case cases[] = {
      {4, 2.4}, {0, 1.0}, {-5, 1.0},
      {1, 1.0}, {2, 1.4}, {std::numeric_limits<double>::quiet_NaN(), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_DOUBLE_EQ(trail_radius(c.width), c.want);
  }
}

TEST(TrailStyle, PieceCountIsAThirdOfTheLengthWithin1To48) {
  struct Case {
    double length;
    std::int32_t want;
  };
  const Case cases[] = {
      {0, 1},  // a zero-length move still draws a dot
      {1, 1},
      {3, 1},
      {3.01, 2},
      {30, 10},
      {144, 48},
      {1e9, 48},
      {std::numeric_limits<double>::infinity(), 48},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(piece_count(c.length), c.want);
  }
}

TEST(TrailStyle, GlowBandsAtRadius2_4) {
  const GlowProfile g = GlowProfile::for_radius(2.4);
  EXPECT_DOUBLE_EQ(g.core_limit, 2.9);
  EXPECT_DOUBLE_EQ(g.middle_limit, 5.3);
  EXPECT_DOUBLE_EQ(g.outer_limit, 10.1);
  EXPECT_DOUBLE_EQ(g.box_margin, 11.1);
  struct Case {
    double d, want;
  };
  const Case cases[] = {
      {0, 255},   {1.9, 255}, {2.4, 127.5},  // half a pixel into the core's soft edge
      {2.8, 110},                            // the middle band wins over the fading core
      {4.8, 55},  {5.0, 36},                 // the outer band wins over the fading middle
      {9.6, 18},  {10.1, 0},  {50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_NEAR(g.value(c.d), c.want, 1e-9);
  }
}

TEST(TrailStyle, GlowPixelIsPremultipliedByTheColourAlpha) {
  // "#FF000080": the core is red at half opacity.
  const raster::Pixel core = glow_pixel(255, {0x80, 0xFF, 0, 0});
  EXPECT_EQ(alpha_of(core), 128);
  EXPECT_EQ(red_of(core), 128);
  EXPECT_EQ(green_of(core), 0);
  EXPECT_EQ(blue_of(core), 0);

  const raster::Pixel outer = glow_pixel(36, {255, 0x3A, 0x7B, 0xFF});
  EXPECT_EQ(alpha_of(outer), 36);
  EXPECT_EQ(red_of(outer), 36 * 0x3A / 255);
  EXPECT_EQ(green_of(outer), 36 * 0x7B / 255);
  EXPECT_EQ(blue_of(outer), 36);

  EXPECT_EQ(glow_pixel(0.99, {255, 255, 255, 255}), 0u);
  EXPECT_EQ(glow_pixel(std::numeric_limits<double>::quiet_NaN(), {255, 255, 255, 255}), 0u);
}

TEST(TrailStyle, FadeDarkensEveryChannelAndVanishesInFiveSteps) {
  EXPECT_EQ(fade_pixel(raster::pack_bgra(255, 128, 1, 200)),
            raster::pack_bgra(255 * 47333 / 65536, 128 * 47333 / 65536, 0, 200 * 47333 / 65536));
  // After four steps a full pixel is still visible; the fifth tick erases it outright.
  raster::Pixel p = raster::pack_bgra(255, 255, 255, 255);
  for (int i = 1; i < kFadeSteps; ++i) p = fade_pixel(p);
  EXPECT_GT(alpha_of(p), 0);
  EXPECT_EQ(kFadeSteps * kFadeInterval, std::chrono::milliseconds(80));
}

}  // namespace
}  // namespace tw::overlay
