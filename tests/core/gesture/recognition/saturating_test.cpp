/*
 * Pins down conversion of doubles to 32-bit integers, by truncation and by rounding, and 32-bit
 * addition, where results beyond the type's range stop at its ends and NaN becomes 0.
 */
#include "core/gesture/recognition/saturating.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tw::recognition {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Saturating, ConvertsAndRoundsWithClamping) {
  struct Case {
    double in;
    std::int32_t truncated, rounded;
  };
  // Halves round away from zero, so -0.5 gives -1. 2147483646.6 lies just under kMax: truncating
  // leaves 2147483646, rounding reaches kMax itself.
  const Case cases[] = {
      {0.0, 0, 0},
      {2.5, 2, 3},
      {-2.5, -2, -3},
      {0.4999, 0, 0},
      {-0.5, 0, -1},
      {3e9, kMax, kMax},
      {-3e9, kMin, kMin},
      {kInf, kMax, kMax},
      {-kInf, kMin, kMin},
      {std::nan(""), 0, 0},
      {2147483646.6, 2147483646, kMax},
      {-2147483648.4, kMin, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(saturating_i32(c.in), c.truncated);
    EXPECT_EQ(round_to_i32(c.in), c.rounded);
  }
}

TEST(Saturating, AddClampsInsteadOfWrapping) {
  EXPECT_EQ(saturating_add(kMax, 1), kMax);
  EXPECT_EQ(saturating_add(kMin, -1), kMin);
  // kMin is -kMax - 1, so this sum is in range and must not be clamped.
  EXPECT_EQ(saturating_add(kMax, kMin), -1);
  EXPECT_EQ(saturating_add(40, 2), 42);
}

}  // namespace
}  // namespace tw::recognition
