// The settings program's asynchronous runtime: tasks handed over by the
// dispatch run off the event loop, on a pool of threads that grows while
// every thread is busy, so one slow task never holds up another.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tw::settings {

class Runtime {
 public:
  // At most `max_threads` threads run tasks at once; more wait their turn.
  explicit Runtime(std::size_t max_threads = 64);
  // Runs what is queued, then joins the threads.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Queues `task`; it may block as long as it needs.
  void spawn_blocking(std::function<void()> task);

 private:
  void work();

  std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace tw::settings
