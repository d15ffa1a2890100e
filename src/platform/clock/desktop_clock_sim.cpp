#include "platform/clock/desktop_clock.h"

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

// Desktop milliseconds for a monotonic deadline, rounded up so a waiter
// never wakes before it.
std::int64_t ceil_ms(Clock::SteadyTime t) {
  return std::chrono::ceil<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

class DesktopClock final : public Clock {
 public:
  SteadyTime steady_now() override { return detail::state().steady_now(); }
  UtcTime utc_now() override { return detail::state().utc_now(); }
  LocalTime local_now() override { return detail::state().local_now(); }
  void sleep_for(std::chrono::nanoseconds duration) override {
    wait_until(steady_now() + duration);
  }
  void wait_until(SteadyTime deadline) override {
    auto& s = detail::state();
    std::unique_lock lock(s.mutex);
    detail::wait_platform(
        s, lock, [] { return false; }, ceil_ms(deadline));
  }
};

}  // namespace

Clock& desktop_clock() {
  // Never destroyed: a thread that outlives main (the stall watchdog asleep
  // on it) still calls it while the process exits.
  static DesktopClock& clock = *new DesktopClock;
  return clock;
}

bool wait_until_or_stopped(Clock::SteadyTime deadline, const std::atomic<bool>& stop) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  detail::wait_platform(
      s, lock, [&] { return stop.load(); }, ceil_ms(deadline));
  return stop.load();
}

void wake_desktop_waiters() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.bump();
}

}  // namespace tw::platform
