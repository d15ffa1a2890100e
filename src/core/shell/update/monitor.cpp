#include "core/shell/update/monitor.h"

#include <utility>

namespace tw::update {

std::optional<std::string> UpdateMonitor::pending_version() {
  poisonable_mutex::guard lock(pending_mutex_);
  if (lock.poisoned()) return std::nullopt;
  return pending_;
}

bool UpdateMonitor::refresh_pending(const std::function<std::optional<std::string>()>& compute) {
  poisonable_mutex::guard lock(pending_mutex_);
  if (lock.poisoned()) return false;
  pending_ = compute();
  return true;
}

bool UpdateMonitor::register_thread(std::shared_ptr<Parker> parker) {
  std::lock_guard lock(thread_mutex_);
  if (thread_) return false;
  thread_ = std::move(parker);
  return true;
}

void UpdateMonitor::wake() {
  std::shared_ptr<Parker> parker;
  {
    std::lock_guard lock(thread_mutex_);
    parker = thread_;
  }
  if (parker) parker->unpark();
}

void UpdateMonitor::put_notice(UpdateNotice notice) {
  std::optional<UpdateNotice> dropped;
  std::lock_guard lock(notice_mutex_);
  // The replaced notice's promise breaks after the lock is released.
  dropped = std::exchange(notice_, std::move(notice));
}

std::optional<UpdateNotice> UpdateMonitor::take_notice() {
  std::lock_guard lock(notice_mutex_);
  return std::exchange(notice_, std::nullopt);
}

UpdateMonitor& update_monitor() {
  // Never destroyed: the update thread outlives static destruction.
  static UpdateMonitor& monitor = *new UpdateMonitor;
  return monitor;
}

std::optional<std::string> pending_update_version() {
  return update_monitor().pending_version();
}

}  // namespace tw::update
