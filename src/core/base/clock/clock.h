// The injectable clock: monotonic time for deadlines, UTC and file time for
// stamps, local time with milliseconds, and sleeping. The real clock reads the
// system; tests and the simulated desktop use VirtualClock (virtual_clock.h).
#pragma once

#include <chrono>
#include <cstdint>

#include "core/action/action_datetime/format.h"

namespace tw {

// File-time ticks between 1601-01-01 and 1970-01-01.
inline constexpr std::uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

// A local date and time with its milliseconds.
struct LocalTime {
  LocalDateTime date_time;
  std::uint16_t millisecond = 0;  // 0-999
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Clock {
 public:
  using SteadyTime = std::chrono::steady_clock::time_point;
  using UtcTime = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;

  // Monotonic now; deadlines and idle periods are measured on it.
  virtual SteadyTime steady_now() = 0;
  // Wall-clock now in UTC.
  virtual UtcTime utc_now() = 0;
  // Wall-clock now in the local time zone.
  virtual LocalTime local_now() = 0;
  // Waits `duration` (a virtual clock advances by it instead).
  virtual void sleep_for(std::chrono::nanoseconds duration) = 0;
  // Waits until `deadline` on the monotonic time; at once when it has passed.
  virtual void wait_until(SteadyTime deadline) = 0;

  // Milliseconds since 1970-01-01 00:00 UTC.
  std::int64_t utc_ms();
  // 100-nanosecond ticks since 1601-01-01 UTC (a Windows file time).
  std::uint64_t file_time();
};

// The system's clock; stateless, shared by every caller.
Clock& real_clock();

}  // namespace tw
