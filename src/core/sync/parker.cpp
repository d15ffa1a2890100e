#include "core/sync/parker.h"

#include <utility>

namespace tw {

Parker::Parker() : now_([] { return std::chrono::steady_clock::now(); }) {}

Parker::Parker(Now now, WaitUntil wait_until)
    : now_(std::move(now)), wait_until_(std::move(wait_until)) {}

void Parker::park_for(std::chrono::nanoseconds timeout) {
  const TimePoint deadline = now_() + timeout;
  std::unique_lock lock(mutex_);
  if (!token_ && !wait_until_) woken_.wait_until(lock, deadline, [this] { return token_; });
  if (token_) {
    token_ = false;
    return;
  }
  lock.unlock();
  if (wait_until_) wait_until_(deadline);
}

void Parker::unpark() {
  {
    std::lock_guard lock(mutex_);
    token_ = true;
  }
  woken_.notify_one();
}

}  // namespace tw
