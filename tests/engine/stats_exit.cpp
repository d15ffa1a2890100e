#include "engine/support/stats_exit.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kWaitForStatisticsThreads =
    ::testing::AddGlobalTestEnvironment(new tw::engine::testing::WaitForStatisticsThreads);

}  // namespace
