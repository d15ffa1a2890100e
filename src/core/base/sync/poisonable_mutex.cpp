#include "core/base/sync/poisonable_mutex.h"

#include <exception>

namespace tw {

poisonable_mutex::guard::guard(poisonable_mutex& mutex)
    : mutex_(mutex), exceptions_at_lock_(std::uncaught_exceptions()) {
  mutex_.mutex_.lock();
}

poisonable_mutex::guard::~guard() {
  // More exceptions in flight than at locking: one is leaving the critical
  // section. A guard made inside a destructor during unwinding counts only
  // exceptions thrown after it.
  if (std::uncaught_exceptions() > exceptions_at_lock_) {
    mutex_.poisoned_.store(true, std::memory_order_release);
  }
  mutex_.mutex_.unlock();
}

}  // namespace tw
