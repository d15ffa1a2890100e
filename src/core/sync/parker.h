// Parks one thread for a bounded time until another wakes it: one stored
// wake token, so a wake that comes while the thread is not parked makes its
// next park return at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tw {

class Parker {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Reads the monotonic time and waits until a deadline on it (the shape of
  // a clock's steady now and wait_until; a virtual clock advances instead).
  using Now = std::function<TimePoint()>;
  using WaitUntil = std::function<void(TimePoint)>;

  // Waits in real time on a condition variable; unpark() ends a park at once.
  Parker();
  // Waits through an injected clock. Its wait cannot be cut short: an unpark
  // during it is kept and ends the next park at once.
  Parker(Now now, WaitUntil wait_until);

  Parker(const Parker&) = delete;
  Parker& operator=(const Parker&) = delete;

  // Returns after `timeout`, on an unpark, or at once when one came since the
  // last park (the token is used up).
  void park_for(std::chrono::nanoseconds timeout);
  // Ends the current park, or the next one; any thread may call it.
  void unpark();

 private:
  Now now_;
  WaitUntil wait_until_;  // empty: the condition variable's real-time wait
  std::mutex mutex_;
  std::condition_variable woken_;
  bool token_ = false;
};

}  // namespace tw
