#include "core/shell/tray/icon_image.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace tw::tray {
namespace {

using Bgra = std::array<int, 4>;

Bgra at(const IconPixels& px, int x, int y) {
  const raster::Pixel p = px[static_cast<std::size_t>(y * kIconSize + x)];
  return {raster::blue_of(p), raster::green_of(p), raster::red_of(p), raster::alpha_of(p)};
}

TEST(TrayIcon, KnownPixelsOfBothLooks) {
  struct Case {
    IconLook look;
    int x, y;
    Bgra want;
  };
  const Case cases[] = {
      {IconLook::kNormal, 0, 0, {0, 0, 0, 0}},
      {IconLook::kNormal, 2, 2, {242, 158, 0, 255}},
      {IconLook::kNormal, 16, 16, {255, 255, 255, 255}},
      {IconLook::kNormal, 31, 31, {0, 0, 0, 0}},
      {IconLook::kPaused, 0, 0, {0, 0, 0, 0}},
      {IconLook::kPaused, 2, 2, {153, 145, 140, 255}},
      {IconLook::kPaused, 16, 16, {255, 255, 255, 255}},
      {IconLook::kPaused, 31, 31, {0, 0, 0, 0}},
  };
  const IconPixels normal = draw_icon(IconLook::kNormal);
  const IconPixels paused = draw_icon(IconLook::kPaused);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.look == IconLook::kPaused ? "paused" : "normal") << " ("
                                      << c.x << "," << c.y << ")");
    EXPECT_EQ(at(c.look == IconLook::kPaused ? paused : normal, c.x, c.y), c.want);
  }
}

TEST(TrayIcon, EveryPixelIsPremultiplied) {
  for (IconLook look : {IconLook::kNormal, IconLook::kPaused}) {
    const IconPixels px = draw_icon(look);
    for (std::size_t i = 0; i < px.size(); ++i) {
      const int a = raster::alpha_of(px[i]);
      SCOPED_TRACE(::testing::Message() << "pixel " << i);
      ASSERT_LE(raster::blue_of(px[i]), a);
      ASSERT_LE(raster::green_of(px[i]), a);
      ASSERT_LE(raster::red_of(px[i]), a);
    }
  }
}

TEST(TrayIcon, CornersAreRoundedAndTheEdgeIsSoft) {
  const IconPixels px = draw_icon(IconLook::kNormal);
  // Middle of the top edge: the rounded square reaches the image border.
  EXPECT_EQ(at(px, 16, 0)[3], 255);
  // The corner arc runs through pixel (1, 2): partly covered.
  const int edge = at(px, 1, 2)[3];
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
}

}  // namespace
}  // namespace tw::tray
