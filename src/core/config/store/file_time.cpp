/*
 * Turns 100-nanosecond tick counts into the UTC stamp that goes into a kept file's name, and takes
 * the current count from the real clock.
 */
#include "core/config/store/file_time.h"

#include <chrono>

#include <fmt/format.h>

namespace tw::store {

namespace {
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
}  // namespace

std::uint64_t current_file_time() {
  return real_clock().file_time();
}

Result<std::string> utc_stamp(std::uint64_t file_time) {
  // Must come before the subtraction below, which is unsigned and would wrap for an earlier time.
  if (file_time < kUnixEpochFileTime) {
    return fail(ErrorCode::kInvalidArgument, "second time provided was later than self");
  }
  // The division drops the fraction: 19,999,999 ticks past the epoch is second 1.
  const auto seconds =
      static_cast<std::int64_t>((file_time - kUnixEpochFileTime) / kTicksPerSecond);
  const std::chrono::sys_seconds when{std::chrono::seconds(seconds)};
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{when - day};
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count());
}

}  // namespace tw::store
