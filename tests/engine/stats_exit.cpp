// Engines built with a configuration path start statistics threads; as the
// program's exit does, wait for them before static destruction begins.
#include <chrono>

#include <gtest/gtest.h>

#include "engine/stats/stats_thread.h"

namespace {

class WaitForStatisticsThreads final : public ::testing::Environment {
 public:
  // Generous: a loaded machine may take long, and the wait ends with the threads.
  void TearDown() override { EXPECT_TRUE(tw::engine::stop_stats(std::chrono::seconds(60))); }
};

[[maybe_unused]] ::testing::Environment* const kWaitForStatisticsThreads =
    ::testing::AddGlobalTestEnvironment(new WaitForStatisticsThreads);

}  // namespace
