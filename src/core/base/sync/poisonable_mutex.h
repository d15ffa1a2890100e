// A mutex that remembers a holder which left by an exception ("poisoned"),
// for shared data whose readers must distrust it afterwards. Where nothing
// depends on poisoning, use std::mutex.
#pragma once

#include <atomic>
#include <mutex>

namespace tw {

class poisonable_mutex {
 public:
  // Holds the mutex for its lifetime. When it is destroyed while an exception
  // thrown after its construction unwinds, the mutex becomes poisoned.
  class guard {
   public:
    explicit guard(poisonable_mutex& mutex);
    ~guard();
    guard(const guard&) = delete;
    guard& operator=(const guard&) = delete;

    // Whether an earlier holder left by an exception; the data may be half-changed.
    bool poisoned() const { return mutex_.poisoned(); }

   private:
    poisonable_mutex& mutex_;
    int exceptions_at_lock_;
  };

  poisonable_mutex() = default;
  poisonable_mutex(const poisonable_mutex&) = delete;
  poisonable_mutex& operator=(const poisonable_mutex&) = delete;

  // Stays set for the mutex's life once set.
  bool poisoned() const { return poisoned_.load(std::memory_order_acquire); }

  // Test hook: poisons the mutex as a failed holder would.
  void poison_for_testing() { poisoned_.store(true, std::memory_order_release); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
};

}  // namespace tw
