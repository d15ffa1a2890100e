#include "win/worker/detached.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/named_thread.h"

namespace tw::win {
namespace {

// Bodies still running; never destroyed, as a detached thread may end
// during static destruction.
struct Running {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t count = 0;
};
Running& running() {
  static auto* r = new Running;
  return *r;
}

void finished() {
  auto& r = running();
  std::lock_guard lock(r.mutex);
  if (--r.count == 0) r.idle.notify_all();
}

}  // namespace

bool start_detached(std::string name, std::string_view operation, std::function<void()> body) {
  auto& r = running();
  {
    std::lock_guard lock(r.mutex);
    ++r.count;
  }
  auto thread = spawn_named_thread(std::move(name), [body = std::move(body)] {
    // Counted down on every way out, an escaping exception included. A
    // thread-local made before the body runs is destroyed after the ones the
    // body makes (the platform's per-thread state among them), so "idle"
    // means no worker touches the system any more.
    thread_local struct Done {
      bool armed = false;
      ~Done() {
        if (armed) finished();
      }
    } done;
    done.armed = true;
    body();
  });
  if (!thread) {
    finished();
    log_line(logtext::win::kSpawnFailed, operation, thread.error().message());
    return false;
  }
  thread->detach();
  return true;
}

bool wait_detached_idle(std::chrono::milliseconds limit) {
  auto& r = running();
  std::unique_lock lock(r.mutex);
  return r.idle.wait_for(lock, limit, [&] { return r.count == 0; });
}

}  // namespace tw::win
