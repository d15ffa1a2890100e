#include "core/base/clock/virtual_clock.h"

#include <chrono>

#include <gtest/gtest.h>

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(VirtualClock, MovesOnlyWhenTold) {
  VirtualClock clock;
  const auto steady0 = clock.steady_now();
  const auto utc0 = clock.utc_now();
  EXPECT_EQ(clock.steady_now(), steady0);

  clock.advance(1500ms);
  clock.sleep_for(500ms);
  EXPECT_EQ(clock.steady_now() - steady0, 2s);
  EXPECT_EQ(clock.utc_now() - utc0, 2s);

  clock.advance(-5s);  // time never runs back
  EXPECT_EQ(clock.steady_now() - steady0, 2s);
}

TEST(VirtualClock, WaitUntilReachesTheDeadlineOrStays) {
  VirtualClock clock;
  const auto start = clock.steady_now();
  clock.wait_until(start + 1234ms);
  EXPECT_EQ(clock.steady_now(), start + 1234ms);
  clock.wait_until(start);  // already passed: returns at once
  EXPECT_EQ(clock.steady_now(), start + 1234ms);
}

TEST(VirtualClock, SetUtcLeavesMonotonicTimeAlone) {
  VirtualClock clock;
  const auto steady0 = clock.steady_now();
  clock.set_utc(VirtualClock::kDefaultStart - 24h);
  EXPECT_EQ(clock.steady_now(), steady0);
  EXPECT_EQ(clock.local_now().date_time, (LocalDateTime{2024, 12, 31, 0, 0, 0}));
}

TEST(VirtualClock, LocalTimeAppliesTheOffsetAndKeepsMilliseconds) {
  VirtualClock clock;  // 2025-01-01 00:00:00 UTC
  clock.advance(9h + 5min + 2s + 45ms);
  EXPECT_EQ(clock.local_now(), (LocalTime{{2025, 1, 1, 9, 5, 2}, 45}));
  clock.set_local_offset(-10h);
  EXPECT_EQ(clock.local_now(), (LocalTime{{2024, 12, 31, 23, 5, 2}, 45}));
  EXPECT_EQ(clock.utc_ms(), 1735722302045);
  EXPECT_EQ(clock.file_time(), kFileTimeUnixEpoch + 17357223020450000ULL);
}

TEST(RealClock, ReadsTheSystemTime) {
  Clock& clock = real_clock();
  const auto a = clock.steady_now();
  clock.sleep_for(1ms);
  EXPECT_GE(clock.steady_now() - a, 1ms);
  const LocalTime now = clock.local_now();
  EXPECT_GE(now.date_time.year, 2024);
  EXPECT_LT(now.millisecond, 1000);
  const std::uint64_t ticks_per_ms = 10'000;
  const auto ms = clock.utc_ms();
  const auto ft = clock.file_time();
  EXPECT_NEAR(static_cast<double>((ft - kFileTimeUnixEpoch) / ticks_per_ms),
              static_cast<double>(ms), 5000.0);
}

}  // namespace
}  // namespace tw
