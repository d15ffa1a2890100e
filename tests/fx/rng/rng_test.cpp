/*
 * Pins the random generator to exact values, so that an effect given the same seed draws the same
 * picture, and checks how a clock reading becomes a seed.
 */
#include "fx/rng/rng.h"

#include <chrono>
#include <cstdint>

#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"

namespace tw::fx {
namespace {

TEST(Rng, FromStateOneTheSequenceStartsNearZero) {
  Rng a(1);
  // Matches xor-shifts of the state by 13 left, 7 right and 17 left: 1 becomes 0x2001, then
  // 0x2041, then 0x40822041, which is 1082269761.
  EXPECT_EQ(a.next(), 1082269761u);
  Rng b(1);
  EXPECT_EQ(b.next_f32(), 0.0f);  // the first state is below 2^40
  EXPECT_EQ(b.next_f32(), 1048641.0f * 0x1p-24f);
}

TEST(Rng, EachDrawAdvancesTheStateOnceAndStaysInItsRange) {
  Rng ranged(0x9E3779B97F4A7C15u);
  Rng plain(0x9E3779B97F4A7C15u);
  for (int i = 0; i < 2000; ++i) {
    const float v = ranged.range(0.85f, 1.15f);
    ASSERT_GE(v, 0.85f);
    ASSERT_LT(v, 1.15f);
    // lo + f × (hi − lo), the width in single precision (0.29999995).
    ASSERT_EQ(v, 0.85f + plain.next_f32() * 0.29999995f);
  }
  EXPECT_EQ(ranged.chance(1.0f), true);
  // chance used up one draw even at certainty, so `plain` discards one value before the two
  // generators are compared.
  EXPECT_EQ(ranged.next(), (plain.next(), plain.next()));
}

TEST(Rng, TheClockSeedCountsNanosecondsSince1970PlusOne) {
  // One file-time tick is 100 ns, hence 1 × 100 + 1. The result is odd even after wrapping, so the
  // seed is never zero; times before 1970 all give 1.
  EXPECT_EQ(seed_from_file_time(kFileTimeUnixEpoch + 1), 101u);
  EXPECT_EQ(seed_from_file_time(kFileTimeUnixEpoch), 1u);
  EXPECT_EQ(seed_from_file_time(kFileTimeUnixEpoch - 1), 1u);
  EXPECT_EQ(seed_from_file_time(0), 1u);
  // Wrapping past 2^64 is plain modular arithmetic.
  EXPECT_EQ(seed_from_file_time(UINT64_MAX), (UINT64_MAX - kFileTimeUnixEpoch) * 100 + 1);

  VirtualClock clock{VirtualClock::UtcTime{std::chrono::nanoseconds(100)}};
  EXPECT_EQ(clock_seed(clock), 101u);
  clock.set_utc(VirtualClock::UtcTime{} - std::chrono::hours(24 * 365));
  EXPECT_EQ(clock_seed(clock), 1u);
}

}  // namespace
}  // namespace tw::fx
