/*
 * Sends this process a Ctrl+C and checks that the watch's callback runs once, on another thread,
 * and that a second watch is refused until the first is reset.
 */
#include "platform/console/stop_requests.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_system.h"

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

TEST(ContractStopRequests, ACtrlCReachesTheCallerOnTheWatchsThreadOneWatchAtATime) {
  // Guards count and on, which the callback writes from the other thread.
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::thread::id on;
  auto watch = watch_stop_requests([&] {
    std::lock_guard lock(mutex);
    ++count;
    on = std::this_thread::get_id();
    changed.notify_all();
  });
  ASSERT_THAT(watch, IsOk());
  EXPECT_THAT(watch_stop_requests([] {}), HasCode(ErrorCode::kInvalidArgument));
  if (!contract::interrupt_self()) GTEST_SKIP() << "the system sends this process no Ctrl+C";
  {
    std::unique_lock lock(mutex);
    // The predicate is checked before waiting, so a Ctrl+C that has already arrived is not missed.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return count == 1; }));
    EXPECT_NE(on, std::this_thread::get_id());
  }
  watch->reset();
  EXPECT_THAT(watch_stop_requests([] {}), IsOk());
}

}  // namespace
}  // namespace tw::platform
