/*
 * Each test paints a small pixel array and checks exact values. The target pairs the back buffer
 * with the screen's rectangle, so shapes are given in virtual screen coordinates while buffer
 * index 0 is that rectangle's corner. The frozen pixels are the source and the back buffer
 * receives the result.
 */
#include "win/snip/compose.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::win {
namespace {

using snip::Rect;
using ::testing::ElementsAre;

TEST(SnipCompose, DimsOutsideTheHighlightAndShowsTheCanvasInTheSelection) {
  const Rect screen{10, 0, 4, 1};
  const std::vector<raster::Pixel> frozen(4, 0xFF808081);
  std::vector<raster::Pixel> back(4, 0);
  const CaptureImage canvas{{0xFF00FF00}, 1, 1};
  // The screen starts at x = 10, so the four results are x = 10 to 13. Dimming halves each channel
  // by itself: 0x80 and 0x81 both give 0x40, with nothing carried over.
  recompose({back, screen}, frozen, {0, 0, 100, 100}, Rect{11, 0, 2, 1}, &canvas,
            Rect{12, 0, 1, 1});
  EXPECT_THAT(back, ElementsAre(0xFF404040, 0xFF808081, 0xFF00FF00, 0xFF404040));
  // Without a highlight everything is dimmed; only the dirty part changes.
  std::fill(back.begin(), back.end(), 0);
  recompose({back, screen}, frozen, {12, 0, 5, 1}, std::nullopt, nullptr, std::nullopt);
  EXPECT_THAT(back, ElementsAre(0u, 0u, 0xFF404040, 0xFF404040));
}

TEST(SnipCompose, FillsAndOutlinesAreClippedToTheScreen) {
  const Rect screen{0, 0, 4, 4};
  std::vector<raster::Pixel> back(16, 0);
  // The outline spans -1 to 2 both ways, so its left and top sides fall off the screen.
  draw_outline({back, screen}, {-1, -1, 4, 4}, 1, 0x1E88E5);
  const raster::Pixel b = 0xFF1E88E5;
  EXPECT_THAT(back, ElementsAre(0, 0, b, 0,  //
                                0, 0, b, 0,  //
                                b, b, b, 0,  //
                                0, 0, 0, 0));
  fill_rect({back, screen}, {3, 3, 10, 10}, 0xFFFFFF);
  EXPECT_EQ(back[15], 0xFFFFFFFFu);
}

TEST(SnipCompose, MagnifierCellsOffTheScreenAreBlack) {
  const Rect screen{0, 0, 60, 40};
  std::vector<raster::Pixel> frozen(60 * 40);
  // Channels run from 1 to 60, so no frozen pixel can pass for black.
  for (std::size_t i = 0; i < frozen.size(); ++i)
    frozen[i] = 0xFF000000u | (0x010101u * (i % 60 + 1));
  std::vector<raster::Pixel> back(frozen.size(), 0);
  // Cells of 3 in a 47-wide box at the corner; the cursor on the leftmost column.
  draw_magnifier({back, screen}, frozen, {0, 0, 47, 35}, {0, 5}, 3, {50, 36}, 2);
  const auto cell = [&](int i, int j) {
    return back[static_cast<std::size_t>((2 + 3 * j) * 60 + 2 + 3 * i)];
  };
  // Cell 7 shows the cursor's column 0, so cells 0 to 6 stand for columns -7 to -1.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cell(i, 5), 0xFF000000u) << i;
  EXPECT_EQ(cell(7, 5), frozen[5 * 60]);
  EXPECT_EQ(cell(8, 5), frozen[5 * 60 + 1]);
  EXPECT_EQ(back[static_cast<std::size_t>(15 * 60 + 21)],
            0xFF4FC3F7u);  // the centre cell's outline
  EXPECT_EQ(back[0], 0xFF2B2B2Bu);
  // The swatch: a white frame around the colour under the cursor.
  EXPECT_EQ(back[static_cast<std::size_t>(35 * 60 + 49)], 0xFFFFFFFFu);
  EXPECT_EQ(back[static_cast<std::size_t>(36 * 60 + 50)], frozen[5 * 60]);
  EXPECT_EQ(frozen_pixel(frozen, screen, {-1, 0}), 0xFF000000u);
  EXPECT_EQ(frozen_pixel(frozen, screen, {3, 2}), frozen[2 * 60 + 3]);
}

}  // namespace
}  // namespace tw::win
