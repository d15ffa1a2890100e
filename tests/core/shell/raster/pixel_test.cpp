#include "core/shell/raster/pixel.h"

#include <gtest/gtest.h>

#include "core/shell/raster/distance.h"

namespace tw::raster {
namespace {

TEST(Pixel, PacksBlueInTheLowByteAndAlphaInTheTop) {
  const Pixel p = pack_bgra(1, 2, 3, 4);
  EXPECT_EQ(p, 0x04030201u);
  EXPECT_EQ(blue_of(p), 1);
  EXPECT_EQ(green_of(p), 2);
  EXPECT_EQ(red_of(p), 3);
  EXPECT_EQ(alpha_of(p), 4);
}

TEST(Pixel, OverKeepsTheDestinationByTheSourceTransparency) {
  struct Case {
    Pixel src, dst, want;
  };
  const Case cases[] = {
      {0, pack_bgra(10, 20, 30, 40), pack_bgra(10, 20, 30, 40)},
      {pack_bgra(1, 2, 3, 255), pack_bgra(200, 200, 200, 200), pack_bgra(1, 2, 3, 255)},
      // 100 + 200 × 127 / 255 = 199 (truncated), alpha 128 + 255 × 127 / 255 = 255
      {pack_bgra(100, 0, 0, 128), pack_bgra(200, 0, 0, 255), pack_bgra(199, 0, 0, 255)},
      // sums above 255 are limited, not wrapped
      {pack_bgra(250, 0, 0, 10), pack_bgra(255, 0, 0, 255), pack_bgra(255, 0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.src << " over " << c.dst);
    EXPECT_EQ(over(c.src, c.dst), c.want);
  }
}

TEST(Distance, MeasuresToTheNearestPointOfTheSegment) {
  EXPECT_DOUBLE_EQ(distance_to_segment({5, 3}, {0, 0}, {10, 0}), 3.0);   // beside
  EXPECT_DOUBLE_EQ(distance_to_segment({-3, 4}, {0, 0}, {10, 0}), 5.0);  // before the start
  EXPECT_DOUBLE_EQ(distance_to_segment({13, 4}, {0, 0}, {10, 0}), 5.0);  // past the end
  EXPECT_DOUBLE_EQ(distance_to_segment({3, 4}, {0, 0}, {0, 0}), 5.0);    // zero length
  // The prepared form measures the same, squared.
  const SegmentMeasure m({0, 0}, {10, 0});
  EXPECT_DOUBLE_EQ(m.squared({5, 3}), 9.0);
  EXPECT_DOUBLE_EQ(m.squared({13, 4}), 25.0);
  EXPECT_DOUBLE_EQ(SegmentMeasure({0, 0}, {0, 0}).squared({3, 4}), 25.0);
}

}  // namespace
}  // namespace tw::raster
