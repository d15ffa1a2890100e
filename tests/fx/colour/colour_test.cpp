#include "fx/colour/colour.h"

#include <limits>

#include <gtest/gtest.h>

namespace tw::fx {
namespace {

TEST(HsvToRgb, EachSectorAndHuesOutsideOneTurn) {
  const struct {
    float h, s, v;
    Rgb want;
  } cases[] = {
      {0.0f, 1, 1, {255, 0, 0}},
      {1.0f / 6.0f, 1, 1, {255, 255, 0}},
      {0.25f, 1, 1, {127.5f, 255, 0}},
      {0.5f, 1, 1, {0, 255, 255}},
      {2.0f / 3.0f, 1, 1, {0, 0, 255}},
      {0.75f, 0.5f, 1, {191.25f, 127.5f, 255}},
      {11.0f / 12.0f, 1, 1, {255, 0, 127.5f}},
      {1.25f, 1, 1, {127.5f, 255, 0}},  // a turn and a quarter
      {-0.5f, 1, 1, {0, 255, 255}},     // modulo 1, not a remainder
      {-1e-9f, 1, 1, {255, 0, 0}},      // rounds to one whole turn: sector 0 again
      {0.3f, 0, 0.5f, {127.5f, 127.5f, 127.5f}},
      {std::numeric_limits<float>::quiet_NaN(), 1, 1, {255, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.h << " " << c.s << " " << c.v);
    const Rgb got = hsv_to_rgb(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.want.r, 0.01f);
    EXPECT_NEAR(got.g, c.want.g, 0.01f);
    EXPECT_NEAR(got.b, c.want.b, 0.01f);
  }
}

}  // namespace
}  // namespace tw::fx
