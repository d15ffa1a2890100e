#include "core/os/log/ring.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace tw::log {
namespace {

// One value at a time, each taken before the next is pushed, so the
// consumer goes to sleep before nearly every push: a wake-up lost between
// its check and its sleep would leave a value in the ring untaken.
TEST(BoundedRing, AConsumerAsleepWakesForEveryPush) {
  BoundedRing<int, 4> ring;
  constexpr int kRounds = 20000;
  constexpr int kEnd = -1;
  std::atomic<int> taken{0};
  std::thread consumer([&] {
    for (;;) {
      int value = 0;
      ring.pop_wait(value);
      if (value == kEnd) return;
      taken.store(value + 1, std::memory_order_release);
    }
  });
  int stuck_at = -1;
  for (int i = 0; i < kRounds && stuck_at < 0; ++i) {
    ASSERT_TRUE(ring.try_push([i](int& slot) { slot = i; }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (taken.load(std::memory_order_acquire) != i + 1) {
      if (std::chrono::steady_clock::now() > deadline) {
        stuck_at = i;
        break;
      }
      std::this_thread::yield();
    }
  }
  // The end value wakes a consumer that missed a wake-up too.
  while (!ring.try_push([](int& slot) { slot = kEnd; })) std::this_thread::yield();
  consumer.join();
  EXPECT_EQ(stuck_at, -1) << "the consumer slept through a push";
}

}  // namespace
}  // namespace tw::log
