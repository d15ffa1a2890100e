#include "engine/stats/usage.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace tw::engine {
namespace {

UsageEvent use(std::string day, std::uint8_t hour, std::optional<std::string> app = std::nullopt) {
  return UsageEvent{std::move(day), "b1", "n", "global", std::nullopt, std::move(app), hour};
}

TEST(UsageDayKey, ZeroFillsEachPart) {
  EXPECT_EQ(day_key({2025, 3, 7, 23, 59, 59}), "2025-03-07");
  EXPECT_EQ(day_key({987, 12, 31, 0, 0, 0}), "0987-12-31");
}

TEST(ApplyUsageEvent, CountsBindingAppAndHourPerDay) {
  stats::Stats stats;
  apply_usage_event(stats, use("2025-03-07", 23, "C:\\Apps\\Editor.exe"));
  apply_usage_event(stats, use("2025-03-08", 0));  // the next use, after midnight
  apply_usage_event(stats, use("2025-03-08", 0));
  ASSERT_EQ(stats.days.size(), 2u);
  const stats::Day& first = stats.days["2025-03-07"];
  EXPECT_EQ(first.bindings, (stats::Counts{{"b1", 1}}));
  EXPECT_EQ(first.apps, (stats::Counts{{"C:\\Apps\\Editor.exe", 1}}));
  ASSERT_EQ(first.hours.size(), kHoursPerDay);
  EXPECT_EQ(first.hours[23], 1u);
  const stats::Day& second = stats.days["2025-03-08"];
  EXPECT_EQ(second.bindings, (stats::Counts{{"b1", 2}}));
  EXPECT_TRUE(second.apps.empty());  // no program named
  EXPECT_EQ(second.hours[0], 2u);
}

TEST(ApplyUsageEvent, MakesStoredHoursExactlyTwentyFour) {
  struct Case {
    std::size_t stored;
    std::uint8_t hour;
    std::size_t counted_at;
  };
  const Case cases[] = {{30, 5, 5}, {5, 20, 20}, {0, 99, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    stats::Stats stats;
    stats.days["d"].hours.assign(c.stored, 7);
    apply_usage_event(stats, use("d", c.hour));
    const auto& hours = stats.days["d"].hours;
    ASSERT_EQ(hours.size(), kHoursPerDay);
    for (std::size_t i = 0; i < kHoursPerDay; ++i) {
      const std::uint32_t kept = i < c.stored ? 7 : 0;
      EXPECT_EQ(hours[i], kept + (i == c.counted_at ? 1 : 0)) << "hour " << i;
    }
  }
}

TEST(ApplyUsageEvent, ReplacesSeenAndKeepsCountsUnderTheId) {
  stats::Stats stats;
  apply_usage_event(stats, use("d", 1));
  UsageEvent renamed = use("d", 1);
  renamed.name = "renamed";
  renamed.name_key = "builtin.copy";
  renamed.scope = "";
  apply_usage_event(stats, renamed);
  EXPECT_EQ(stats.days["d"].bindings["b1"], 2u);
  EXPECT_EQ(stats.bindings["b1"], (stats::Seen{"renamed", "builtin.copy", ""}));
}

TEST(ApplyUsageEvent, StopsAtTheLargestCount) {
  stats::Stats stats;
  stats.days["d"].bindings["b1"] = UINT32_MAX;
  apply_usage_event(stats, use("d", 1));
  EXPECT_EQ(stats.days["d"].bindings["b1"], UINT32_MAX);
}

}  // namespace
}  // namespace tw::engine
