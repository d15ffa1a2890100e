/*
 * Follows a thread's name from spawn to exit: kept whole in a registry while the body runs,
 * shortened for the system, and quoted in errors and in the log. The spawn-failure hooks stay in
 * force across calls, so the tests that set one switch it off before checking results.
 */
#include "core/os/thread/named_thread.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using ::tw::testing::ErrText;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;

TEST(NamedThread, KeepsTheFullName) {
  std::string inside;
  std::optional<std::string> by_id;
  auto thread = spawn_named_thread("tracewhirl-stats", [&] {
    inside = std::string(current_thread_name());
    by_id = thread_name(std::this_thread::get_id());
  });
  ASSERT_THAT(thread, IsOk());
  // Taken before join, because a joined std::thread reports the empty id.
  const std::thread::id id = thread->get_id();
  thread->join();
  EXPECT_EQ(inside, "tracewhirl-stats");
  EXPECT_EQ(by_id, "tracewhirl-stats");
  EXPECT_EQ(thread_name(id), std::nullopt);  // ended threads leave the registry
  EXPECT_EQ(current_thread_name(), "");      // this thread was not named by us
}

TEST(NamedThread, SystemNameIsCutOnACharacterBoundary) {
  struct Case {
    std::string_view name;
    std::string_view system;
  };
  // The limit is 15 bytes and the escaped characters take three each. In the fourth case 5 + 9 + 1
  // = 15, so x stays and y goes. In the last, 7 + 9 = 16 is one too many, and the whole third
  // character is dropped, leaving 13 bytes.
  const Case cases[] = {
      {"fx", "fx"},
      {"tracewhirl-log", "tracewhirl-log"},
      {"tracewhirl-engine", "tracewhirl-engi"},
      {"labs-\xE9\x94\xAE\xE7\x9B\x98\xE5\xB1\x82xy", "labs-\xE9\x94\xAE\xE7\x9B\x98\xE5\xB1\x82x"},
      {"labs-ab\xE9\x94\xAE\xE7\x9B\x98\xE5\xB1\x82", "labs-ab\xE9\x94\xAE\xE7\x9B\x98"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(system_thread_name(c.name), c.system);
  }
}

TEST(NamedThread, TestHookMakesCreationFail) {
  fail_thread_spawns_for_testing(true);
  bool ran = false;
  auto thread = spawn_named_thread("tracewhirl-log", [&] { ran = true; });
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(thread, ErrText(HasSubstr("tracewhirl-log")));
  EXPECT_THAT(thread, HasCode(ErrorCode::kIo));
  EXPECT_FALSE(ran);
}

TEST(NamedThread, CountedTestHookFailsFromTheNthSpawnOn) {
  // The count starts at one: spawns 1 and 2 succeed, 3 and 4 fail.
  fail_thread_spawns_from_for_testing(3);
  std::vector<bool> started;
  for (int i = 0; i < 4; ++i) {
    auto thread = spawn_named_thread("counted", [] {});
    started.push_back(thread.has_value());
    if (thread) thread->join();
  }
  // The plain switch ends the counted failure as well, as the next spawn shows.
  fail_thread_spawns_for_testing(false);
  EXPECT_EQ(started, (std::vector<bool>{true, true, false, false}));
  auto after = spawn_named_thread("counted", [] {});
  ASSERT_TRUE(after.has_value());
  after->join();
}

TEST(NamedThread, EntryCatchesAndLogsAnException) {
  tw::testing::LogCapture cap;  // the process log is not started here
  auto thread = spawn_named_thread("worker-x", [] { throw std::runtime_error("boom"); });
  ASSERT_THAT(thread, IsOk());
  // An exception leaving a std::thread body would end the process. Joining first also ensures the
  // line is written before it is taken.
  thread->join();
  EXPECT_EQ(cap.take(), "[tracewhirl] 线程 worker-x 因异常结束: boom\n");
}

}  // namespace
}  // namespace tw
