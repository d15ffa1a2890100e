// Parks one thread for a bounded time until another wakes it: one stored
// wake token, so a wake that comes while the thread is not parked makes its
// next park return at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/base/clock/clock.h"

namespace tw {

class Parker {
 public:
  // Measures the park on `clock`. The real clock's park waits on a condition
  // variable that unpark() ends at once. Any other clock waits through its
  // wait_until (a virtual clock advances instead of waiting), which cannot be
  // cut short: an unpark during it is kept and ends the next park at once.
  explicit Parker(Clock& clock = real_clock());

  Parker(const Parker&) = delete;
  Parker& operator=(const Parker&) = delete;

  // Returns after `timeout`, on an unpark, or at once when one came since the
  // last park (the token is used up).
  void park_for(std::chrono::nanoseconds timeout);
  // Ends the current park, or the next one; any thread may call it.
  void unpark();

 private:
  Clock& clock_;
  bool real_time_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool token_ = false;
};

}  // namespace tw
