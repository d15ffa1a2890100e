/*
 * Keeps the event as a flag in native_, written and read under the desktop's lock, and measures
 * waits on the desktop's clock.
 */
#include "platform/event/event.h"

#include "platform/detail/state.h"

namespace tw::platform {

Event::Event() = default;
Event::~Event() = default;

void Event::set() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  native_ = 1;
  s.bump();
}

bool Event::wait_for(std::chrono::milliseconds timeout) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  detail::wait_platform(
      s, lock, [&] { return native_ != 0; }, s.now_ms() + timeout.count());
  // Read again, since the wait also ends at the deadline.
  return native_ != 0;
}

}  // namespace tw::platform
