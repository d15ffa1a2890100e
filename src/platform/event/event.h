// A manual-reset event: one thread sets it, others wait for it with a time
// limit (WaitForSingleObject on an event). The simulation measures the limit
// on the desktop's clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace tw::platform {

class Event {
 public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Signals the event; every waiter returns. Any thread.
  void set();
  // Waits until the event is set or `timeout` has passed; whether it was set.
  [[nodiscard]] bool wait_for(std::chrono::milliseconds timeout);

 private:
  // The backend's: the set flag (under the desktop's lock) in the
  // simulation, the event's handle on Windows.
  std::uintptr_t native_ = 0;
};

}  // namespace tw::platform
