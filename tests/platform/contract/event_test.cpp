#include "platform/event/event.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/clock/desktop_clock.h"
#include "platform/contract/support/contract_desktop.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

TEST(ContractEvent, AWaitEndsWhenAnotherThreadSetsTheEventAndStaysSet) {
  contract::Desktop desktop;
  Event event;
  const auto start = Steady::now();
  EXPECT_FALSE(event.wait_for(50ms));
  EXPECT_GE(Steady::now() - start, 40ms);
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    event.set();
  });
  EXPECT_TRUE(event.wait_for(10s));
  setter.join();
  // Manual reset: it stays set for every later waiter.
  EXPECT_TRUE(event.wait_for(0ms));
  EXPECT_TRUE(event.wait_for(0ms));
}

TEST(ContractDesktopClock, AStoppableWaitEndsAtItsDeadlineOrWhenWokenWithStopSet) {
  contract::Desktop desktop;
  tw::Clock& clock = desktop_clock();
  std::atomic<bool> stop = false;
  const auto start = clock.steady_now();
  EXPECT_FALSE(wait_until_or_stopped(start + 50ms, stop));
  EXPECT_GE(clock.steady_now() - start, 50ms);

  std::thread stopper([&] {
    std::this_thread::sleep_for(20ms);
    stop = true;
    wake_desktop_waiters();
  });
  EXPECT_TRUE(wait_until_or_stopped(clock.steady_now() + 60s, stop));
  stopper.join();
  // A deadline already past returns at once, still telling the stop.
  EXPECT_TRUE(wait_until_or_stopped(start, stop));
}

}  // namespace
}  // namespace tw::platform
