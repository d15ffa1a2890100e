// Engines built with a configuration path start statistics threads; as the
// program's exit does, a suite that builds them waits for those threads
// before static destruction begins (one still loading or saving would touch
// what is gone). Each such suite registers the environment once.
#pragma once

#include <chrono>

#include <gtest/gtest.h>

#include "engine/stats/stats_thread.h"

namespace tw::engine::testing {

class WaitForStatisticsThreads final : public ::testing::Environment {
 public:
  // Generous: a loaded machine may take long, and the wait ends with the threads.
  void TearDown() override { EXPECT_TRUE(stop_stats(std::chrono::seconds(60))); }
};

}  // namespace tw::engine::testing
