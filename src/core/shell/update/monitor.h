// The process-wide update monitor: the pending version the tray offers, the
// update thread's wake handle, the `enabled` and `notify` flags, and the
// notice slot through which the check asks the tray to announce a release.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/base/sync/parker.h"
#include "core/base/sync/poisonable_mutex.h"

namespace tw::update {

// A request to announce `version`; the tray answers once on `reply`: true
// when the user was shown it. Dropping it unanswered breaks the promise.
struct UpdateNotice {
  std::string version;
  std::promise<bool> reply;
};

class UpdateMonitor {
 public:
  // Nothing pending, no thread, `enabled` clear, `notify` set.
  UpdateMonitor() = default;
  UpdateMonitor(const UpdateMonitor&) = delete;
  UpdateMonitor& operator=(const UpdateMonitor&) = delete;

  // A copy of the pending version, taken under the lock; nothing while the
  // lock is poisoned.
  std::optional<std::string> pending_version();
  // Under the lock, replaces the pending version with what `compute` returns;
  // while the lock is poisoned, calls nothing, keeps the value and returns
  // false. An exception from `compute` poisons the lock.
  bool refresh_pending(const std::function<std::optional<std::string>()>& compute);

  // Stores the update thread's wake handle unless one is stored already
  // (then returns false and keeps the first).
  bool register_thread(std::shared_ptr<Parker> parker);
  // Wakes the registered thread (its next park returns at once when it is
  // not parked); nothing when no thread has registered.
  void wake();

  // The automatic check may run; written at start and on every reload.
  bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
  void set_enabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
  // A found release may be announced.
  bool notify() const { return notify_.load(std::memory_order_relaxed); }
  void set_notify(bool on) { notify_.store(on, std::memory_order_relaxed); }

  // Puts a notice in the slot, dropping any notice still there.
  void put_notice(UpdateNotice notice);
  // Takes the waiting notice out; the slot is then empty.
  std::optional<UpdateNotice> take_notice();

  // Test hook: poisons the pending version's lock as a failed holder would.
  void poison_pending_lock_for_testing() { pending_mutex_.poison_for_testing(); }

 private:
  poisonable_mutex pending_mutex_;
  std::optional<std::string> pending_;

  std::mutex thread_mutex_;
  std::shared_ptr<Parker> thread_;

  std::atomic<bool> enabled_{false};
  std::atomic<bool> notify_{true};

  std::mutex notice_mutex_;
  std::optional<UpdateNotice> notice_;
};

// The one monitor of this process: made on first use, never freed.
UpdateMonitor& update_monitor();

// pending_version() of the process's monitor.
std::optional<std::string> pending_update_version();

}  // namespace tw::update
