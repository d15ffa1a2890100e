/*
 * Pins the autostart command line and the rule that turns a stored value's size into on or off.
 */
#include "core/shell/autostart/run_entry.h"

#include <gtest/gtest.h>

namespace tw::autostart {
namespace {

TEST(RunEntry, QuotesThePathAndRunsTheEngine) {
  // Quotes are added even without a space in the path; in the next case they keep it one argument.
  EXPECT_EQ(run_entry_data(R"(C:\Apps\tool.exe)"), R"("C:\Apps\tool.exe" run)");
  EXPECT_EQ(run_entry_data(R"(C:\Program Files\Trace Whirl\tracewhirl.exe)"),
            R"("C:\Program Files\Trace Whirl\tracewhirl.exe" run)");
}

TEST(RunEntry, OnlyANonEmptyValueCountsAsOn) {
  EXPECT_FALSE(run_entry_is_on(std::nullopt));
  EXPECT_FALSE(run_entry_is_on(0));
  EXPECT_TRUE(run_entry_is_on(2));  // a lone terminator still counts
  EXPECT_TRUE(run_entry_is_on(48));
}

}  // namespace
}  // namespace tw::autostart
