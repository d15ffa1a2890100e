#include "core/base/sync/parker.h"

namespace tw {

Parker::Parker(Clock& clock) : clock_(clock), real_time_(&clock == &real_clock()) {}

void Parker::park_for(std::chrono::nanoseconds timeout) {
  const Clock::SteadyTime deadline = clock_.steady_now() + timeout;
  std::unique_lock lock(mutex_);
  // The real clock's steady time is std::chrono::steady_clock's, so the
  // condition variable can wait for its deadline directly.
  if (!token_ && real_time_) woken_.wait_until(lock, deadline, [this] { return token_; });
  if (token_) {
    token_ = false;
    return;
  }
  lock.unlock();
  if (!real_time_) clock_.wait_until(deadline);
}

void Parker::unpark() {
  {
    std::lock_guard lock(mutex_);
    token_ = true;
  }
  woken_.notify_one();
}

}  // namespace tw
