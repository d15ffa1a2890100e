#include "core/shell/update/monitor.h"

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace tw::update {
namespace {

TEST(UpdateMonitor, StartsEmptyWithNotifySet) {
  UpdateMonitor monitor;
  EXPECT_EQ(monitor.pending_version(), std::nullopt);
  EXPECT_FALSE(monitor.enabled());
  EXPECT_TRUE(monitor.notify());
  EXPECT_FALSE(monitor.take_notice().has_value());
  monitor.wake();  // no thread yet: nothing happens
  monitor.set_enabled(true);
  monitor.set_notify(false);
  EXPECT_TRUE(monitor.enabled());
  EXPECT_FALSE(monitor.notify());
}

TEST(UpdateMonitor, PoisonedLockHidesAndKeepsTheValue) {
  UpdateMonitor monitor;
  ASSERT_TRUE(monitor.refresh_pending([] { return std::optional<std::string>("0.4.9"); }));
  EXPECT_EQ(monitor.pending_version(), "0.4.9");
  EXPECT_THROW(monitor.refresh_pending(
                   []() -> std::optional<std::string> { throw std::runtime_error("read failed"); }),
               std::runtime_error);
  EXPECT_EQ(monitor.pending_version(), std::nullopt);
  bool called = false;
  EXPECT_FALSE(monitor.refresh_pending([&] {
    called = true;
    return std::optional<std::string>("0.5.0");
  }));
  EXPECT_FALSE(called);
}

TEST(UpdateMonitor, PoisonHook) {
  UpdateMonitor monitor;
  ASSERT_TRUE(monitor.refresh_pending([] { return std::optional<std::string>("0.4.9"); }));
  monitor.poison_pending_lock_for_testing();
  EXPECT_EQ(monitor.pending_version(), std::nullopt);
}

TEST(UpdateMonitor, KeepsTheFirstThreadAndWakesIt) {
  UpdateMonitor monitor;
  auto first = std::make_shared<Parker>();
  auto second = std::make_shared<Parker>();
  EXPECT_TRUE(monitor.register_thread(first));
  EXPECT_FALSE(monitor.register_thread(second));
  monitor.wake();
  const auto t0 = std::chrono::steady_clock::now();
  first->park_for(std::chrono::hours(1));  // returns at once on the stored wake
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(30));
}

TEST(UpdateMonitor, NoticeSlotHoldsOneNoticeAndDropsTheOlder) {
  UpdateMonitor monitor;
  std::promise<bool> first_reply;
  std::future<bool> first = first_reply.get_future();
  monitor.put_notice({"0.4.9", std::move(first_reply)});
  std::promise<bool> second_reply;
  std::future<bool> second = second_reply.get_future();
  monitor.put_notice({"0.5.0", std::move(second_reply)});
  // The replaced notice's waiter sees a closed channel, not a hang.
  EXPECT_THROW(first.get(), std::future_error);

  auto notice = monitor.take_notice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->version, "0.5.0");
  EXPECT_FALSE(monitor.take_notice().has_value());
  notice->reply.set_value(true);
  EXPECT_TRUE(second.get());
}

}  // namespace
}  // namespace tw::update
