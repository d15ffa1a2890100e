/*
 * Nests two activity scopes and reads the current mark at each depth, showing that leaving a scope
 * brings back the phase and detail around it, down to phase 0 when none remains.
 */
#include "win/activity/activity.h"

#include <gtest/gtest.h>

namespace tw::win {
namespace {

TEST(Activity, NestedMarksRestoreTheirCallerAndEndIdle) {
  EXPECT_EQ(read_activity().phase, 0);
  {
    ActivityScope hook(Phase::kMouseHook, 0x201);
    EXPECT_EQ(read_activity().detail, 0x201u);
    {
      ActivityScope sync(Phase::kDisplaySync, 0);
      EXPECT_EQ(phase_name(read_activity().phase), "display sync");
    }
    EXPECT_EQ(read_activity().phase, 1);
    EXPECT_EQ(read_activity().detail, 0x201u);
  }
  EXPECT_EQ(read_activity().phase, 0);
  EXPECT_EQ(read_activity().detail, 0u);
  EXPECT_EQ(phase_name(14), "trim memory");
  EXPECT_EQ(phase_name(15), "idle");
}

}  // namespace
}  // namespace tw::win
