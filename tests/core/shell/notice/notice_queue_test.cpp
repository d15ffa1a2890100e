#include "core/shell/notice/notice_queue.h"

#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(Notice, DurationIsWholeSecondsAndNanoseconds) {
  const Notice n = Notice::from_ms("x", 1234);
  EXPECT_EQ(n.seconds, 1u);
  EXPECT_EQ(n.nanoseconds, 234'000'000u);
  EXPECT_EQ(n.duration(), 1234ms);
  EXPECT_EQ(Notice::from_ms("", 0).duration(), 0ms);
}

TEST(Notice, HugeDurationSaturatesInsteadOfOverflowing) {
  const Notice n = Notice::from_ms("x", std::numeric_limits<std::uint64_t>::max());
  const auto far = std::chrono::steady_clock::now() + n.duration();
  EXPECT_GT(far, std::chrono::steady_clock::now() + 24h * 365 * 100);
}

TEST(NoticeQueue, TakesAllAndGivesTheLast) {
  NoticeQueue queue;
  EXPECT_FALSE(queue.take_newest());
  queue.push(Notice::from_ms("a", 1));
  queue.push(Notice::from_ms("b", 2));
  const auto newest = queue.take_newest();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->text, "b");
  EXPECT_FALSE(queue.take_newest());
}

TEST(NoticeQueue, AnyThreadMayQueue) {
  (void)notice_queue().take_newest();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) queue_notice("n", 1000);
    });
  }
  for (auto& t : threads) t.join();
  const auto newest = notice_queue().take_newest();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->text, "n");
  EXPECT_FALSE(notice_queue().take_newest());
}

}  // namespace
}  // namespace tw
