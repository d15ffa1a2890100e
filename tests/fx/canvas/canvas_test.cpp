/*
 * Checks the whole-canvas channel operations and the fade factor against plain arithmetic. A pixel
 * buffer is copied, changed in place as a 1023 by 1 canvas, then compared channel by channel with
 * a scalar formula applied to the copy; the fade cases compare with fixed integers.
 */
#include "fx/canvas/canvas.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tw::fx {
namespace {

// Assorted pixels, an odd count so the tail after the 4-pixel steps is hit.
std::vector<std::uint32_t> assorted() {
  std::vector<std::uint32_t> px(1023);
  std::uint32_t x = 0x12345678u;
  for (std::uint32_t& p : px) {
    x = x * 1664525u + 1013904223u;
    p = x;
  }
  px[0] = 0xFFFFFFFFu;
  px[1] = 0;
  return px;
}

std::uint32_t channel(std::uint32_t px, int i) {
  return (px >> (8 * i)) & 0xFF;
}

TEST(WholeCanvas, ScalingMatchesTheChannelFormulaForEveryFactor) {
  for (const std::uint32_t m : {0u, 1u, 42u, 127u, 128u, 255u, 256u}) {
    auto px = assorted();
    const auto before = px;
    scale_channels({px, 1023, 1}, m);
    for (std::size_t i = 0; i < px.size(); ++i) {
      for (int c = 0; c < 4; ++c) {
        // Factor 256 leaves a channel as it was, since 255 × 256 >> 8 is 255, while factor 255
        // takes 255 to 254.
        ASSERT_EQ(channel(px[i], c), channel(before[i], c) * m >> 8) << m << " " << i;
      }
    }
  }
}

TEST(WholeCanvas, AddingSaturatesEachChannel) {
  auto px = assorted();
  const auto before = px;
  add_to_channels({px, 1023, 1}, {.b = 10, .g = 200, .r = 0, .a = 255});
  const std::uint32_t add[] = {10, 200, 0, 255};
  for (std::size_t i = 0; i < px.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      ASSERT_EQ(channel(px[i], c), std::min(channel(before[i], c) + add[c], 255u)) << i;
    }
  }
}

TEST(WholeCanvas, FadeFactorIsTakenInSinglePrecision) {
  EXPECT_EQ(fade_factor(2.95f, 2.95f, 3.25f), 256u);
  // 1 − 0.25 / 0.3 is about 0.1667, and × 256 that is 42.67, truncated to 42.
  EXPECT_EQ(fade_factor(3.2f, 2.95f, 3.25f), 42u);
  EXPECT_EQ(fade_factor(4.35f, 4.35f, 4.95f), 256u);
  // 1 − 0.3f / 0.6f rounds to 0.4999996 in f32, just under a half.
  EXPECT_EQ(fade_factor(4.65f, 4.35f, 4.95f), 127u);
  // Past the end the factor stays at 0, and before the start it stays at 256.
  EXPECT_EQ(fade_factor(5.0f, 4.35f, 4.95f), 0u);
  EXPECT_EQ(fade_factor(1.0f, 2.95f, 3.25f), 256u);
}

}  // namespace
}  // namespace tw::fx
