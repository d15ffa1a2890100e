#include "platform/console/stop_requests.h"

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

// Counts requests and the threads they came on.
struct Requests {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  std::thread::id on;

  void note() {
    std::lock_guard lock(mutex);
    ++count;
    on = std::this_thread::get_id();
    changed.notify_all();
  }
  bool wait_for(int n) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return count >= n; });
  }
};

void (*handler_of(int signal_number))(int) {
  struct sigaction now {};
  sigaction(signal_number, nullptr, &now);
  return now.sa_handler;
}

TEST(StopRequests, InterruptAndTerminationReachTheCallerOffTheSignalsThread) {
  // Whatever handled them before comes back with the watch's end.
  ASSERT_NE(signal(SIGINT, SIG_IGN), SIG_ERR);
  ASSERT_NE(signal(SIGTERM, SIG_IGN), SIG_ERR);
  Requests requests;
  {
    auto watch = watch_stop_requests([&] { requests.note(); });
    ASSERT_THAT(watch, IsOk());
    ASSERT_EQ(raise(SIGINT), 0);
    ASSERT_TRUE(requests.wait_for(1));
    EXPECT_NE(requests.on, std::this_thread::get_id());
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_TRUE(requests.wait_for(2));
    // A second request of a kind ends the process as it would have.
    EXPECT_EQ(handler_of(SIGINT), SIG_DFL);
    EXPECT_EQ(handler_of(SIGTERM), SIG_DFL);
  }
  EXPECT_EQ(requests.count, 2);
  EXPECT_EQ(handler_of(SIGINT), SIG_IGN);
  EXPECT_EQ(handler_of(SIGTERM), SIG_IGN);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
}

TEST(StopRequests, OneWatchAtATime) {
  auto first = watch_stop_requests([] {});
  ASSERT_THAT(first, IsOk());
  auto second = watch_stop_requests([] {});
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error().code(), ErrorCode::kInvalidArgument);
  first->reset();
  EXPECT_THAT(watch_stop_requests([] {}), IsOk());
  EXPECT_EQ(handler_of(SIGINT), SIG_DFL);
}

}  // namespace
}  // namespace tw::platform
