// A clock that moves only when told to, for tests and the simulated desktop.
// Monotonic and wall time advance together; sleeping advances instead of
// waiting, so a single-threaded test never waits for real time.
#pragma once

#include <chrono>
#include <mutex>

#include "core/base/clock/clock.h"

namespace tw {

class VirtualClock final : public Clock {
 public:
  // Starts at `utc` (default 2025-01-01 00:00 UTC) with local time = UTC.
  explicit VirtualClock(UtcTime utc = kDefaultStart);

  SteadyTime steady_now() override;
  UtcTime utc_now() override;
  LocalTime local_now() override;
  void sleep_for(std::chrono::nanoseconds duration) override;
  void wait_until(SteadyTime deadline) override;

  // Moves both times forward by `duration` (a negative one is ignored).
  void advance(std::chrono::nanoseconds duration);
  // Sets the wall time; the monotonic time does not move.
  void set_utc(UtcTime utc);
  // Local time = UTC + `offset`.
  void set_local_offset(std::chrono::minutes offset);

  static constexpr UtcTime kDefaultStart{
      std::chrono::sys_days{std::chrono::year{2025} / std::chrono::January / 1}};

 private:
  std::mutex mutex_;
  SteadyTime steady_;
  UtcTime utc_;
  std::chrono::minutes offset_{0};
};

// The local date and time of the wall time `t` shifted by `offset`.
LocalTime local_time_at(Clock::UtcTime t, std::chrono::minutes offset);

}  // namespace tw
