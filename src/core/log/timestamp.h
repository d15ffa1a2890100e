// The local time stamp of log file lines: "2025-03-07 09:05:02.045".
#pragma once

#include <string>

#include "core/clock/clock.h"

namespace tw {

// `when` as year-month-day hour:minute:second.milliseconds, zero-padded.
std::string format_log_timestamp(const LocalTime& when);

// The real clock's local time, formatted.
std::string log_timestamp();

}  // namespace tw
