/*
 * Moves finished threads out of the shared list under the lock, then joins them with it released.
 */
#include "core/os/thread/ended_threads.h"

#include <utility>

namespace tw {

void join_ended(std::vector<EndingThread>& threads, std::unique_lock<std::mutex>& lock) {
  std::vector<std::thread> ended;
  std::erase_if(threads, [&](EndingThread& t) {
    if (!*t.body_ended) return false;
    ended.push_back(std::move(t.thread));
    return true;
  });
  lock.unlock();
  for (std::thread& t : ended) t.join();
  // The caller holds the lock again, but the list may have changed meanwhile.
  lock.lock();
}

}  // namespace tw
