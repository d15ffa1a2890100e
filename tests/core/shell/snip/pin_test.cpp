#include "core/shell/snip/pin.h"

#include <vector>

#include <gtest/gtest.h>

namespace tw::snip {
namespace {

TEST(SnipPin, ZoomStopsAtItsLimits) {
  double scale = 1.0;
  for (int i = 0; i < 16; ++i) scale = zoom_step(scale, 120);
  EXPECT_LT(scale, 5.0);
  scale = zoom_step(scale, 120);
  EXPECT_EQ(scale, 5.0);  // 1.1^17 > 5
  EXPECT_EQ(zoom_step(scale, 120), 5.0);
  EXPECT_NEAR(zoom_step(1.0, 0), 1.0 / 1.1, 1e-12);  // 0 counts as down
  for (int i = 0; i < 60; ++i) scale = zoom_step(scale, -120);
  EXPECT_EQ(scale, 0.1);
}

TEST(SnipPin, OpacityStepsDownTo40AndUpTo255) {
  std::vector<int> down;
  std::uint8_t a = 255;
  for (int i = 0; i < 11; ++i) down.push_back(a = opacity_step(a, -120));
  EXPECT_EQ(down, (std::vector<int>{230, 205, 180, 155, 130, 105, 80, 55, 40, 40, 40}));
  std::vector<int> up;
  for (int i = 0; i < 10; ++i) up.push_back(a = opacity_step(a, 120));
  EXPECT_EQ(up, (std::vector<int>{65, 90, 115, 140, 165, 190, 215, 240, 255, 255}));
}

TEST(SnipPin, ResizeKeepsTheAnchoredPoint) {
  const Rect window{100, 100, 200, 100};
  // Centre: grows evenly around it.
  EXPECT_EQ(resize_around(window, {200, 150}, 220, 110, 200), (Rect{90, 95, 220, 110}));
  // Top-left corner: grows right and down.
  EXPECT_EQ(resize_around(window, {100, 100}, 220, 110, 200), (Rect{100, 100, 220, 110}));
  // Actual size again after zooming, anchored where the menu opened.
  EXPECT_EQ(resize_around({0, 0, 400, 200}, {100, 50}, 200, 100, 400), (Rect{50, 25, 200, 100}));
  // Never below one pixel.
  EXPECT_EQ(resize_around({0, 0, 2, 2}, {0, 0}, 0.2, 0.4, 2), (Rect{0, 0, 1, 1}));
}

}  // namespace
}  // namespace tw::snip
