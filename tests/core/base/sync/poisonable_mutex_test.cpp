/*
 * Checks when a poisonable_mutex becomes poisoned: when an exception thrown under a guard leaves
 * that guard's scope, and not merely because some exception is in flight. Poison is a flag that
 * the next holder reads, through the guard or the mutex; it does not block locking. Plain mutual
 * exclusion is checked too.
 */
#include "core/base/sync/poisonable_mutex.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PoisonableMutex, NormalExitLeavesItClean) {
  poisonable_mutex mutex;
  { poisonable_mutex::guard lock(mutex); }
  poisonable_mutex::guard lock(mutex);
  EXPECT_FALSE(lock.poisoned());
  EXPECT_FALSE(mutex.poisoned());
}

TEST(PoisonableMutex, ExceptionLeavingTheSectionPoisonsIt) {
  poisonable_mutex mutex;
  try {
    // Unwinding destroys the guard before the handler is entered, so the flag is already set and
    // the mutex free after the try block.
    poisonable_mutex::guard lock(mutex);
    throw std::runtime_error("holder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(mutex.poisoned());
  // Still lockable: the next holder sees the flag and decides.
  poisonable_mutex::guard lock(mutex);
  EXPECT_TRUE(lock.poisoned());
}

TEST(PoisonableMutex, ExceptionCaughtInsideTheSectionDoesNot) {
  poisonable_mutex mutex;
  {
    poisonable_mutex::guard lock(mutex);
    try {
      throw std::runtime_error("handled");
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_FALSE(mutex.poisoned());
}

// A guard taken in a destructor that runs during unwinding counts only
// exceptions thrown after it was taken.
TEST(PoisonableMutex, LockingDuringUnwindingDoesNotPoison) {
  poisonable_mutex mutex;
  struct LocksOnDestroy {
    poisonable_mutex& m;
    ~LocksOnDestroy() { poisonable_mutex::guard lock(m); }
  };
  try {
    // The throw destroys this object, whose destructor then takes and releases the guard while the
    // exception is still in flight. A guard that asked just whether any exception is active would
    // poison the mutex here.
    LocksOnDestroy locker{mutex};
    throw std::runtime_error("unrelated");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(mutex.poisoned());
}

TEST(PoisonableMutex, ExcludesOtherHolders) {
  poisonable_mutex mutex;
  int counter = 0;
  auto add = [&] {
    for (int i = 0; i < 10000; ++i) {
      poisonable_mutex::guard lock(mutex);
      // A plain int, so overlapping holders could lose increments and end below 20000.
      ++counter;
    }
  };
  std::thread a(add), b(add);
  a.join();
  b.join();
  EXPECT_EQ(counter, 20000);
}

TEST(PoisonableMutex, TestHookPoisons) {
  poisonable_mutex mutex;
  mutex.poison_for_testing();
  EXPECT_TRUE(mutex.poisoned());
}

}  // namespace
}  // namespace tw
