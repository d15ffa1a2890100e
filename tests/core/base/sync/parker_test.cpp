/*
 * Pins the token rule of Parker: an unpark leaves one token, the next park_for uses it up and
 * returns early, and a park without a token waits its full time. The first two tests run in real
 * time, the last on a virtual clock.
 */
#include "core/base/sync/parker.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(Parker, WakeBeforeParkEndsTheNextParkOnly) {
  Parker parker;
  parker.unpark();
  parker.unpark();  // one token, not two
  const auto t0 = std::chrono::steady_clock::now();
  parker.park_for(1h);
  // The bound is far below the hour asked for, yet leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 30s);
  const auto t1 = std::chrono::steady_clock::now();
  parker.park_for(20ms);
  EXPECT_GE(std::chrono::steady_clock::now() - t1, 20ms);
}

TEST(Parker, WakeEndsARealTimeParkEarly) {
  Parker parker;
  std::atomic<bool> returned{false};
  std::thread parked([&] {
    parker.park_for(1h);
    returned = true;
  });
  // May run before or after the thread parks; the token makes both orders end the park.
  parker.unpark();
  parked.join();  // a lost wake would hang here for an hour
  EXPECT_TRUE(returned);
}

TEST(Parker, VirtualClockParksByAdvancingIt) {
  VirtualClock clock;
  const auto t0 = clock.steady_now();
  Parker parker(clock);
  parker.park_for(60s);
  EXPECT_EQ(clock.steady_now() - t0, 60s);
  parker.unpark();
  parker.park_for(60s);  // the token: no wait
  EXPECT_EQ(clock.steady_now() - t0, 60s);
  parker.park_for(60s);
  EXPECT_EQ(clock.steady_now() - t0, 120s);
}

}  // namespace
}  // namespace tw
