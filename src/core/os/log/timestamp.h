// The local time stamp of log file lines: "2025-03-07 09:05:02.045".
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "core/base/clock/clock.h"

namespace tw {

inline constexpr std::size_t kLogTimestampSize = 23;

// `when` as year-month-day hour:minute:second.milliseconds, zero-padded.
std::string format_log_timestamp(const LocalTime& when);
// The same into `out`, allocating nothing (safe inside a signal handler);
// a year past 9999 loses the last millisecond digit.
void write_log_timestamp(const LocalTime& when, std::span<char, kLogTimestampSize> out);

// The real clock's local time, formatted.
std::string log_timestamp();

}  // namespace tw
