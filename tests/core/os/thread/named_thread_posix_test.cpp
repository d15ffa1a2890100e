#include <pthread.h>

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
  EXPECT_STREQ(system_name, "tracewhirl-stat");
}

}  // namespace
}  // namespace tw
