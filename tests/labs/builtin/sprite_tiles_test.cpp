#include "labs/builtin/sprite_tiles.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

png::Image filled(std::int32_t w, std::int32_t h, raster::Pixel p) {
  return {.width = w, .height = h, .pixels = std::vector<raster::Pixel>(std::size_t(w) * h, p)};
}

TEST(PortraitTile, CleaningHardensSoftEdges) {
  png::Image sheet = filled(4, 2, 0);
  sheet.pixels = {raster::pack_bgra(100, 100, 100, 128), raster::pack_bgra(60, 90, 129, 129),
                  raster::pack_bgra(10, 20, 200, 200),   raster::pack_bgra(255, 255, 255, 255),
                  raster::pack_bgra(1, 2, 3, 4),         raster::pack_bgra(0, 0, 0, 140),
                  raster::pack_bgra(150, 0, 0, 150),     raster::pack_bgra(5, 5, 5, 5)};
  auto tile = portrait_tile(sheet, {0, 0, 4, 2});
  ASSERT_TRUE(tile.has_value());
  // a' = min((21a − 2688) / 10, 255); c' = (c·a' + a/2) / a.
  EXPECT_EQ(tile->pixels[0], 0u);
  EXPECT_EQ(tile->pixels[1], raster::pack_bgra(1, 1, 2, 2));
  EXPECT_EQ(tile->pixels[2], raster::pack_bgra(8, 15, 151, 151));
  EXPECT_EQ(tile->pixels[3], raster::pack_bgra(255, 255, 255, 255));
  EXPECT_EQ(tile->pixels[4], 0u);
  EXPECT_EQ(tile->pixels[5], raster::pack_bgra(0, 0, 0, 25));
  EXPECT_EQ(tile->pixels[6], raster::pack_bgra(46, 0, 0, 46));

  auto inner = portrait_tile(sheet, {1, 1, 2, 1});
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(inner->width, 2);
  EXPECT_EQ(inner->pixels, (std::vector<raster::Pixel>{tile->pixels[5], tile->pixels[6]}));
}

TEST(PortraitTile, ARectangleOutsideTheSheetIsAnError) {
  const png::Image sheet = filled(4, 2, 0xFFFFFFFF);
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  for (const TileRect& rect :
       {TileRect{0, 0, 0, 1}, TileRect{0, 0, 5, 1}, TileRect{3, 0, 2, 1}, TileRect{0, 1, 1, 2},
        TileRect{kMax, 0, 2, 1}, TileRect{0, kMax, 1, 2}}) {
    auto tile = portrait_tile(sheet, rect);
    ASSERT_FALSE(tile.has_value()) << rect[0] << " " << rect[1] << " " << rect[2] << " " << rect[3];
    EXPECT_EQ(tile.error().message(), "portrait tile");
  }
}

TEST(ReachTiles, FourPosesScaledToThePortraitHeight) {
  png::Image sheet = filled(480, 320, 0);
  const raster::Pixel marks[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
  const std::pair<std::int32_t, std::int32_t> corners[] = {{0, 0}, {160, 0}, {320, 0}, {320, 160}};
  for (int k = 0; k < 4; ++k) {
    for (std::int32_t y = 0; y < 152; ++y) {
      for (std::int32_t x = 0; x < 160; ++x) {
        sheet.pixels[(corners[k].second + y) * 480 + corners[k].first + x] = marks[k];
      }
    }
  }
  Anchors anchors;
  anchors.portrait_base = {426, 314};
  auto tiles = reach_tiles(sheet, 0.5f, anchors);
  ASSERT_TRUE(tiles.has_value());
  // H = 157: width ceil(160 × 157 / 152) = 166.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ((*tiles)[k].width, 166) << k;
    EXPECT_EQ((*tiles)[k].height, 157) << k;
    EXPECT_EQ((*tiles)[k].pixels[83 * 166 + 80], marks[k]) << k;
  }
  auto full = reach_tiles(sheet, 152.0f / 314.0f, anchors);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ((*full)[3].width, 160);
  EXPECT_EQ((*full)[3].height, 152);
}

TEST(ReachTiles, ABadScaleOrASmallSheetIsAnError) {
  const png::Image sheet = filled(480, 320, 0);
  Anchors anchors;
  anchors.portrait_base = {426, 314};
  for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
    auto tiles = reach_tiles(sheet, scale, anchors);
    ASSERT_FALSE(tiles.has_value()) << scale;
    EXPECT_EQ(tiles.error().message(), "reach sheet");
  }
  EXPECT_FALSE(reach_tiles(filled(480, 300, 0), 1, anchors).has_value());
}

TEST(ScaleImage, BilinearSamplesBlendNeighboursAndFadeAtTheEdge) {
  png::Image two = filled(2, 2, 0);
  two.pixels = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
  const png::Image up = scale_image(two, 2, 4, 4);
  // Row 1 samples source y 0.25, inside; its columns x −0.25, 0.25, 0.75, 1.25.
  EXPECT_EQ(up.pixels[4], raster::pack_bgra(0, 0, 0, 191));
  EXPECT_EQ(up.pixels[5], raster::pack_bgra(64, 64, 64, 255));
  EXPECT_EQ(up.pixels[6], raster::pack_bgra(191, 191, 191, 255));
  EXPECT_EQ(up.pixels[7], raster::pack_bgra(191, 191, 191, 191));
  // Row 0 samples y −0.25: a quarter of it lies outside.
  EXPECT_EQ(raster::alpha_of(up.pixels[1]), 191);
}

}  // namespace
}  // namespace tw::labs
