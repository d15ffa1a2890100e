/*
 * Measures how far the four-lane SSE versions of exp, pow, atan2, sine and cosine stray from the
 * standard library's scalar functions. A sweep supplies the inputs, worst_of runs them through
 * both and keeps the largest distance, counted in representable floats, together with the input
 * that caused it. The bounds are therefore relative to the library in use and not to the exact
 * mathematical value.
 */
#include "fx/vmath/vmath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tw::fx::vmath {
namespace {

// Distance in representable floats, across zero too.
std::int64_t ulps(float a, float b) {
  // Float bits are sign and magnitude, so negative values would count backwards as integers.
  // Subtracting them from INT32_MIN mirrors them below zero: −0.0 maps to 0 like +0.0, and the
  // smallest negative subnormal maps to −1. The 64-bit type keeps the later difference from
  // overflowing.
  const auto ordered = [](float f) {
    const auto bits = std::bit_cast<std::int32_t>(f);
    return bits >= 0 ? std::int64_t{bits} : std::int64_t{INT32_MIN} - bits;
  };
  return std::abs(ordered(a) - ordered(b));
}

// Runs `lanes` on `inputs` four at a time and returns the worst distance
// from `scalar`, naming the input that gave it.
struct Worst {
  std::int64_t ulps = 0;
  float at = 0;
};
// `lanes` takes and returns a __m128, `scalar` a float. Inputs are used in whole groups of four,
// so 1001 values test the first 1000.
template <typename Lanes, typename Scalar>
Worst worst_of(const std::vector<float>& inputs, Lanes lanes, Scalar scalar) {
  Worst worst;
  for (std::size_t i = 0; i + 4 <= inputs.size(); i += 4) {
    // _mm_store_ps needs 16-byte alignment; the input is read with the unaligned load because a
    // group may start anywhere in the vector.
    alignas(16) float got[4];
    _mm_store_ps(got, lanes(_mm_loadu_ps(inputs.data() + i)));
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int64_t d = ulps(got[k], scalar(inputs[i + k]));
      if (d > worst.ulps) worst = {d, inputs[i + k]};
    }
  }
  return worst;
}

// Evenly spaced values with both ends included. The count must be at least 2, since the spacing
// divides by count − 1.
std::vector<float> sweep(float from, float to, std::size_t count) {
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = from + (to - from) * static_cast<float>(i) / static_cast<float>(count - 1);
  }
  return out;
}

TEST(Vmath, ExpStaysWithinAnUlpOfTheLibraryAndFlushesBelowTheNormals) {
  // The range stays inside the normal floats: e^−87.3 is just above the smallest normal value, and
  // e^88 is about half of the largest.
  const Worst w = worst_of(
      sweep(-87.3f, 88.0f, 1 << 20), [](__m128 x) { return exp(x); },
      [](float x) { return std::exp(x); });
  EXPECT_LE(w.ulps, 1) << w.at;
  // The library would return a subnormal for −87.5, about 1.0e−38, so the reference here is a
  // plain zero. Four inputs fill exactly one group.
  const Worst tiny = worst_of(
      {-87.5f, -1000.0f, -1e30f, -INFINITY}, [](__m128 x) { return exp(x); },
      [](float) { return 0.0f; });
  EXPECT_EQ(tiny.ulps, 0) << tiny.at;
}

TEST(Vmath, PowerOfAFixedBaseStaysWithinAnUlpOfTheLibrary) {
  // The lens raises 1 − pull, from 0.0005 up past 1, to powers in [1, 3].
  for (const float base : {0.0005f, 0.003f, 0.08f, 0.35f, 0.5f, 0.77f, 0.999f, 1.0f, 1.37f}) {
    SCOPED_TRACE(base);
    const Worst w = worst_of(
        sweep(1.0f, 3.0f, 1 << 17), [&](__m128 e) { return pow_lanes(PowerBase(base), e); },
        [&](float e) { return std::pow(base, e); });
    EXPECT_LE(w.ulps, 1) << w.at;
  }
}

TEST(Vmath, Atan2StaysWithinTwoUlpsOfTheLibraryInEveryQuadrant) {
  // The step is 8.2 and index 500 lands exactly on 0, so y = 0 is tested with each x, including x
  // = 0.
  const std::vector<float> ys = sweep(-4100.0f, 4100.0f, 1001);
  for (const float x : {-4321.5f, -900.25f, -17.0f, -0.75f, 0.0f, 0.5f, 3.0f, 611.0f, 3840.0f}) {
    SCOPED_TRACE(x);
    const Worst w = worst_of(
        ys, [&](__m128 y) { return atan2(y, _mm_set1_ps(x)); },
        [&](float y) { return std::atan2(y, x); });
    EXPECT_LE(w.ulps, 2) << w.at;
  }
  // With x negative and y close to zero the angle jumps between −π and π, so a wrong sign would
  // show as a huge distance.
  const Worst near_axes = worst_of(
      sweep(-1e-3f, 1e-3f, 4001), [](__m128 y) { return atan2(y, _mm_set1_ps(-2.0f)); },
      [](float y) { return std::atan2(y, -2.0f); });
  EXPECT_LE(near_axes.ulps, 2) << near_axes.at;
  // Signed zeros as the library has them.
  alignas(16) float got[4];
  _mm_store_ps(got,
               atan2(_mm_setr_ps(0.0f, -0.0f, 0.0f, -0.0f), _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f)));
  for (int k = 0; k < 4; ++k) {
    // Repeats the lane order above: y alternates in sign, and x is negative zero in the last two
    // lanes. The library gives 0, −0, π and −π, and the bits are compared because 0.0 == −0.0
    // would hide a lost sign.
    const float y = k % 2 == 0 ? 0.0f : -0.0f;
    const float x = k < 2 ? 0.0f : -0.0f;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got[k]), std::bit_cast<std::uint32_t>(std::atan2(y, x)))
        << k;
  }
}

TEST(Vmath, SineAndCosineStayWithinAnUlpOfTheLibraryOverTheLensTurns) {
  // The lens turns by atan2 plus up to five radians either way.
  const std::vector<float> xs = sweep(-8.5f, 8.5f, 1 << 20);
  const Worst s = worst_of(
      xs, [](__m128 x) { return sincos(x).sin; }, [](float x) { return std::sin(x); });
  const Worst c = worst_of(
      xs, [](__m128 x) { return sincos(x).cos; }, [](float x) { return std::cos(x); });
  // An ulp shrinks with the result, so near multiples of π, where the sine is tiny, this bound is
  // hard on the argument reduction.
  EXPECT_LE(s.ulps, 1) << s.at;
  EXPECT_LE(c.ulps, 1) << c.at;
}

}  // namespace
}  // namespace tw::fx::vmath
