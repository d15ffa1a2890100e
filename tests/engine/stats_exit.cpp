// Engines built with a configuration path start statistics threads; as the
// program's exit does, wait for them before static destruction begins.
#include <chrono>

#include <gtest/gtest.h>

#include "engine/stats/stats_thread.h"

namespace {

class WaitForStatisticsThreads final : public ::testing::Environment {
 public:
  void TearDown() override { EXPECT_TRUE(tw::engine::stop_stats(std::chrono::milliseconds(2000))); }
};

[[maybe_unused]] ::testing::Environment* const kWaitForStatisticsThreads =
    ::testing::AddGlobalTestEnvironment(new WaitForStatisticsThreads);

}  // namespace
