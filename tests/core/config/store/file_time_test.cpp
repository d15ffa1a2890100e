/*
 * Checks that file times, counted in 100-nanosecond ticks, become UTC stamps for file names, and
 * that the clock uses the same scale.
 */
#include "core/config/store/file_time.h"

#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::store {
namespace {

using ::tw::testing::ErrText;
using ::tw::testing::IsOkAnd;

TEST(FileTime, StampsUtcCalendarTime) {
  struct Case {
    std::uint64_t ticks;
    const char* stamp;
  };
  // Part seconds are cut, not rounded: 9,999,999 ticks past the epoch still gives second 00. The
  // last row is a leap day.
  const Case cases[] = {
      {134432351980000000ULL, "20261231-235958"},
      {kUnixEpochFileTime, "19700101-000000"},
      {kUnixEpochFileTime + 9'999'999, "19700101-000000"},
      {kUnixEpochFileTime + 951782400ULL * 10'000'000, "20000229-000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_THAT(utc_stamp(c.ticks), IsOkAnd(std::string(c.stamp)));
  }
  EXPECT_THAT(utc_stamp(kUnixEpochFileTime - 1),
              ErrText("second time provided was later than self"));
}

TEST(FileTime, NowIsAfter2020) {
  EXPECT_GT(current_file_time(), kUnixEpochFileTime + 1577836800ULL * 10'000'000);
}

}  // namespace
}  // namespace tw::store
