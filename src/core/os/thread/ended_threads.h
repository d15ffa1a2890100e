// Threads kept until their body has ended and then joined: the process must
// not exit while a thread is still on its way out (the exit ends it wherever
// it is, maybe holding a lock of the thread runtime the exit needs next).
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

struct EndingThread {
  std::thread thread;
  std::shared_ptr<bool> body_ended;  // set under the owner's lock
};

// Joins and drops the threads of `threads` whose body has ended; `lock`
// guards the list and the flags and is let go around the joins, which
// return soon (those threads have only their own end left).
void join_ended(std::vector<EndingThread>& threads, std::unique_lock<std::mutex>& lock);

}  // namespace tw
