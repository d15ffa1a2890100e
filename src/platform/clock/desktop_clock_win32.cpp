#include "platform/clock/desktop_clock.h"

#include <condition_variable>
#include <mutex>

namespace tw::platform {
namespace {

// Where the waits of wait_until_or_stopped sleep; wake_desktop_waiters
// rings it.
struct Waiters {
  std::mutex mutex;
  std::condition_variable changed;
};

Waiters& waiters() {
  // Never destroyed: a thread that outlives main may still wait here.
  static Waiters& w = *new Waiters;
  return w;
}

}  // namespace

// The desktop of the system runs on real time.
Clock& desktop_clock() {
  return real_clock();
}

bool wait_until_or_stopped(Clock::SteadyTime deadline, const std::atomic<bool>& stop) {
  Waiters& w = waiters();
  std::unique_lock lock(w.mutex);
  return w.changed.wait_until(lock, deadline, [&] { return stop.load(); });
}

void wake_desktop_waiters() {
  Waiters& w = waiters();
  // Under the lock, so a waiter that has just found `stop` false is asleep
  // before the ring.
  std::lock_guard lock(w.mutex);
  w.changed.notify_all();
}

}  // namespace tw::platform
