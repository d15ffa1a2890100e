// Wall-clock time as the recovery of config.json takes it: 100-nanosecond
// ticks since 1601-01-01 UTC, and its UTC stamp for file names.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"

namespace tw::store {

// Ticks between 1601-01-01 and 1970-01-01.
inline constexpr std::uint64_t kUnixEpochFileTime = kFileTimeUnixEpoch;

// Now, from the real clock (Clock::file_time).
std::uint64_t current_file_time();

// "YYYYMMDD-hhmmss" in UTC. A time before 1970 is refused (kInvalidArgument)
// with "second time provided was later than self".
[[nodiscard]] Result<std::string> utc_stamp(std::uint64_t file_time);

}  // namespace tw::store
