#include "core/base/clock/clock.h"

#include <ctime>
#include <thread>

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

  LocalTime local_now() override {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto floor_secs = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(floor_secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime out;
    out.date_time.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    out.date_time.month = static_cast<std::uint8_t>(tm.tm_mon + 1);
    out.date_time.day = static_cast<std::uint8_t>(tm.tm_mday);
    out.date_time.hour = static_cast<std::uint8_t>(tm.tm_hour);
    out.date_time.minute = static_cast<std::uint8_t>(tm.tm_min);
    out.date_time.second = static_cast<std::uint8_t>(tm.tm_sec);
    out.millisecond =
        static_cast<std::uint16_t>(duration_cast<milliseconds>(now - floor_secs).count());
    return out;
  }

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
