/*
 * Checks the integer helpers for grid steps, eight-way direction and longest-axis length,
 * including the smallest 32-bit value, whose negation does not fit its type.
 */
#include "core/gesture/recognition/geometry.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/recognition_printers.h"

namespace tw::recognition {
namespace {

// The boundary lies between slopes 2/5 and 3/5: (5,2) is about 22 degrees off the axis and stays
// axial, while (5,3) is about 31 and becomes diagonal.
TEST(Geometry, ClassifiesIntoEightCones) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t dx, dy;
    Direction8 want;
  };
  const Case cases[] = {
      {0, 0, {0, 0}},         {5, 0, {1, 0}},    {3, 1, {1, 0}},   {5, 2, {1, 0}},
      {5, 3, {1, 1}},         {1, 1, {1, 1}},    {-2, 2, {-1, 1}}, {0, -3, {0, -1}},
      {-1, -7, {0, -1}},      {-7, -1, {-1, 0}}, {2, -4, {1, -1}}, {kMin, 0, {-1, 0}},
      {kMin, kMin, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_EQ(classify_direction(c.dx, c.dy), c.want);
  }
}

TEST(Geometry, ChebyshevLengthDoesNotOverflow) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The magnitude is 2^31, one more than a 32-bit int can hold, so the result must be wider.
  EXPECT_EQ(chebyshev_length({kMin, 3}), 2147483648LL);
  EXPECT_EQ(chebyshev_length({-2, 7}), 7);
}

}  // namespace
}  // namespace tw::recognition
