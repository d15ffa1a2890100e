/*
 * Asks pthreads, from inside the spawned thread, which name and stack it really got. The bodies
 * write to locals captured by reference, so those are read only after join.
 */
#include <pthread.h>

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "support/expected_matchers.h"

namespace tw {
namespace {

TEST(NamedThread, GivesLinuxTheFirstFifteenBytes) {
  char system_name[32] = {};
  auto thread = spawn_named_thread("tracewhirl-stats", [&] {
    ::pthread_getname_np(::pthread_self(), system_name, sizeof system_name);
  });
  ASSERT_THAT(thread, testing::IsOk());
  thread->join();
  // The name has 16 bytes and Linux keeps 15 plus the terminator, so the final s is lost.
  EXPECT_STREQ(system_name, "tracewhirl-stat");
}

TEST(NamedThread, RunsTheBodyOnAStackOfTheAskedSize) {
  constexpr std::size_t kEightMiB = 0x800000;
  std::size_t stack = 0;
  std::string name;
  auto thread = spawn_named_thread("settings-context",
                                   [&] {
                                     pthread_attr_t attr;
                                     // A failed ASSERT leaves only this lambda; stack then stays 0
                                     // and the size check after join fails too.
                                     ASSERT_EQ(::pthread_getattr_np(::pthread_self(), &attr), 0);
                                     ::pthread_attr_getstacksize(&attr, &stack);
                                     ::pthread_attr_destroy(&attr);
                                     name = std::string(current_thread_name());
                                   },
                                   {.stack_bytes = kEightMiB});
  ASSERT_THAT(thread, testing::IsOk());
  thread->join();
  // Compared with at least, so a size rounded up by the system passes.
  EXPECT_GE(stack, kEightMiB);
  EXPECT_EQ(name, "settings-context");

  bool ran = false;
  // 2^62 bytes cannot be mapped, so creation itself fails and comes back as an error value.
  auto refused =
      spawn_named_thread("too-big", [&] { ran = true; }, {.stack_bytes = std::size_t{1} << 62});
  EXPECT_THAT(refused, testing::HasCode(ErrorCode::kIo));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tw
