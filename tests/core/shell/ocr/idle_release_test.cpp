#include "core/shell/ocr/idle_release.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"

namespace tw::ocr {
namespace {

using namespace std::chrono_literals;

TEST(OcrIdleRelease, ReleasesAtTheFirstWakeThreeMinutesAfterTheLastUse) {
  VirtualClock clock;
  const auto start = clock.steady_now();
  OcrBackendState state;
  int released = 0;
  state.release = [&] { ++released; };
  state.last_use = start + 30s - 170s;     // 170 s old at the first wake
  ocr_backend_idle_release(state, clock);  // the virtual clock runs the wakes at once
  EXPECT_EQ(released, 1);
  EXPECT_EQ(clock.steady_now() - start, 60s);  // survived the first wake, went at the second
  EXPECT_FALSE(state.last_use);
  EXPECT_FALSE(state.release);
}

TEST(OcrIdleRelease, EndsWithoutReleasingWhenUnusedOrBroken) {
  VirtualClock clock;
  int released = 0;
  {
    OcrBackendState never_used;
    never_used.release = [&] { ++released; };
    ocr_backend_idle_release(never_used, clock);
  }
  {
    OcrBackendState broken;
    broken.last_use = clock.steady_now() - 1h;
    broken.release = [&] { ++released; };
    broken.mutex.poison_for_testing();
    ocr_backend_idle_release(broken, clock);
    EXPECT_TRUE(broken.last_use);  // a broken record is left as it is
  }
  EXPECT_EQ(released, 0);

  // No back end held: the idle last use is still cleared.
  OcrBackendState idle;
  idle.last_use = clock.steady_now();
  ocr_backend_idle_release(idle, clock);
  EXPECT_FALSE(idle.last_use);
}

}  // namespace
}  // namespace tw::ocr
