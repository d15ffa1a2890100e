#include "settings/shell/runtime.h"

#include "core/os/log/log.h"
#include "core/os/thread/named_thread.h"

namespace tw::settings {

Runtime::Runtime(std::size_t max_threads) : max_threads_(max_threads == 0 ? 1 : max_threads) {}

Runtime::~Runtime() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
}

void Runtime::spawn_blocking(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  tasks_.push_back(std::move(task));
  if (idle_ >= tasks_.size() || threads_.size() >= max_threads_) {
    lock.unlock();
    ready_.notify_one();
    return;
  }
  auto t = spawn_named_thread("settings-blocking", [this] { work(); });
  if (t) {
    threads_.push_back(std::move(*t));
    return;
  }
  // Without a new thread the task waits for a busy one; with none it runs
  // here, late rather than never.
  if (!threads_.empty()) return;
  auto only = std::move(tasks_.back());
  tasks_.pop_back();
  lock.unlock();
  log_line(t.error().text());
  only();
}

void Runtime::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    --idle_;
    if (tasks_.empty()) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace tw::settings
