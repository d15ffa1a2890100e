#include "platform/event/event.h"

#include "platform/detail/state.h"

namespace tw::platform {

void Event::set() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  set_ = true;
  s.bump();
}

bool Event::wait_for(std::chrono::milliseconds timeout) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  detail::wait_platform(
      s, lock, [&] { return set_; }, s.now_ms() + timeout.count());
  return set_;
}

}  // namespace tw::platform
