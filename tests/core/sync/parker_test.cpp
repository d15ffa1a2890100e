/*
 * Tests that an unpark is remembered as a single token which ends one park, on the real clock and
 * on an injected one.
 */
#include "core/sync/parker.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(Parker, WakeBeforeParkEndsTheNextParkOnly) {
  Parker parker;
  parker.unpark();
  parker.unpark();  // one token, not two
  const auto t0 = std::chrono::steady_clock::now();
  // Returns at once on the token; 30 s is a wide margin for a slow machine, yet far below the
  // hour.
  parker.park_for(1h);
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
  // This may run before or after the thread parks, and the park has to end in both orders.
  parker.unpark();
  parked.join();  // a lost wake would hang here for an hour
  EXPECT_TRUE(returned);
}

TEST(Parker, InjectedClockWaitsThroughItsWaitUntil) {
  auto now = std::chrono::steady_clock::time_point{};
  std::vector<std::chrono::steady_clock::time_point> waits;
  Parker parker([&] { return now; },
                [&](std::chrono::steady_clock::time_point deadline) {
                  waits.push_back(deadline);
                  // Moving the clock to the deadline makes the first park end at 60 s, so the
                  // third one computes 60 + 60 = 120 s.
                  now = deadline;
                });
  parker.park_for(60s);
  parker.unpark();
  parker.park_for(60s);  // the token: no wait
  parker.park_for(60s);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0].time_since_epoch(), 60s);
  EXPECT_EQ(waits[1].time_since_epoch(), 120s);
}

}  // namespace
}  // namespace tw
