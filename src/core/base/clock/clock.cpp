#include "core/base/clock/clock.h"

#include <thread>

#include "core/base/clock/detail/local_time.h"

namespace tw {

std::int64_t Clock::utc_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(utc_now().time_since_epoch()).count();
}

std::uint64_t Clock::file_time() {
  using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const auto ticks = std::chrono::duration_cast<Tick>(utc_now().time_since_epoch()).count();
  return kFileTimeUnixEpoch + static_cast<std::uint64_t>(ticks);
}

namespace {

class RealClock final : public Clock {
 public:
  SteadyTime steady_now() override { return std::chrono::steady_clock::now(); }
  UtcTime utc_now() override { return std::chrono::system_clock::now(); }

  LocalTime local_now() override { return detail::system_local_now(); }

  void sleep_for(std::chrono::nanoseconds duration) override {
    std::this_thread::sleep_for(duration);
  }
  void wait_until(SteadyTime deadline) override { std::this_thread::sleep_until(deadline); }
};

}  // namespace

Clock& real_clock() {
  // Never destroyed: threads still running while the process exits (the
  // desktop's pacer, a watchdog asleep) keep reading it.
  static RealClock& clock = *new RealClock;
  return clock;
}

}  // namespace tw
