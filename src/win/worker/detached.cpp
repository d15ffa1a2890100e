#include "win/worker/detached.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/ended_threads.h"
#include "core/os/thread/named_thread.h"

namespace tw::win {
namespace {

// Bodies still running; never destroyed, as a thread past the idle wait
// may end during static destruction.
struct Running {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t count = 0;
  std::vector<EndingThread> workers;
};
Running& running() {
  static auto* r = new Running;
  return *r;
}

void finished(bool& ended) {
  auto& r = running();
  std::lock_guard lock(r.mutex);
  ended = true;
  if (--r.count == 0) r.idle.notify_all();
}

}  // namespace

bool start_detached(std::string name, std::string_view operation, std::function<void()> body) {
  const Result<void> started = spawn_detached(std::move(name), std::move(body));
  if (!started) log_line(logtext::win::kSpawnFailed, operation, started.error().message());
  return started.has_value();
}

Result<void> spawn_detached(std::string name, std::function<void()> body) {
  auto& r = running();
  auto ended = std::make_shared<bool>(false);
  {
    std::lock_guard lock(r.mutex);
    ++r.count;
  }
  auto thread = spawn_named_thread(std::move(name), [body = std::move(body), ended] {
    // Counted down on every way out, an escaping exception included. A
    // thread-local made before the body runs is destroyed after the ones the
    // body makes (the platform's per-thread state among them), so "idle"
    // means no worker touches the system any more.
    thread_local struct Done {
      std::shared_ptr<bool> ended;
      ~Done() {
        if (ended) finished(*ended);
      }
    } done;
    done.ended = ended;
    body();
  });
  std::unique_lock lock(r.mutex);
  if (!thread) {
    lock.unlock();
    finished(*ended);
    return std::unexpected(std::move(thread).error());
  }
  join_ended(running().workers, lock);
  r.workers.push_back({std::move(*thread), std::move(ended)});
  return {};
}

bool wait_detached_idle(std::chrono::milliseconds limit) {
  auto& r = running();
  std::unique_lock lock(r.mutex);
  const bool idle = r.idle.wait_for(lock, limit, [&] { return r.count == 0; });
  join_ended(running().workers, lock);
  return idle;
}

}  // namespace tw::win
