// A manual-reset event: one thread sets it, others wait for it with a time
// limit measured on the desktop's clock (WaitForSingleObject on an event).
#pragma once

#include <chrono>

namespace tw::platform {

class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Signals the event; every waiter returns. Any thread.
  void set();
  // Waits until the event is set or `timeout` has passed; whether it was set.
  [[nodiscard]] bool wait_for(std::chrono::milliseconds timeout);

 private:
  bool set_ = false;  // under the desktop's lock
};

}  // namespace tw::platform
