/*
 * Starts threads whose bodies run inside run_named, which registers the name, runs the body and
 * turns an escaping exception into a hook call and a log line. Without a stack size the returned
 * std::thread runs the body itself; with one it creates a pthread of that size, reports the
 * outcome through a promise and then waits for it. Names live twice: in a thread-local string for
 * the thread itself and in a mutex-guarded map for lookups by id.
 */
#include "core/os/thread/named_thread.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "core/base/text/utf8.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/detail/system_name.h"

namespace tw {

namespace {

// Spawns that may still succeed for a test; negative when all may.
std::atomic<std::int64_t> spawns_left{-1};
std::atomic<ThreadFailureHook> failure_hook{nullptr};

struct Registry {
  std::mutex mutex;
  std::map<std::thread::id, std::string> names;
};

// Never destroyed: named threads may outlive static destruction.
Registry& registry() {
  static Registry& r = *new Registry;
  return r;
}

// Written only by its own thread, so reading it there needs no lock.
thread_local std::string current_name;

// Registers the running thread's name for as long as it runs.
class NameScope {
 public:
  explicit NameScope(const std::string& name) {
    current_name = name;
    detail::set_system_thread_name(name);
    std::lock_guard lock(registry().mutex);
    registry().names.insert_or_assign(std::this_thread::get_id(), name);
  }
  // The entry must go before the thread ends, since the system may give its id to a later thread.
  ~NameScope() {
    std::lock_guard lock(registry().mutex);
    registry().names.erase(std::this_thread::get_id());
  }
  NameScope(const NameScope&) = delete;
  NameScope& operator=(const NameScope&) = delete;
};

void report_failure(const std::string& name, std::string_view message, std::string_view file,
                    std::uint32_t line) {
  // The hook gets views into the caller's strings, so it must copy what it keeps beyond the call.
  if (ThreadFailureHook hook = failure_hook.load()) hook({message, file, line, name});
  log_line(logtext::core::kThreadEndedByException, name, message);
}

void run_named(const std::string& name, const std::function<void()>& body) {
  // Declared outside the try block so that the name is still registered while the handlers report.
  NameScope scope(name);
  try {
    body();
  } catch (const ThreadEndingError& e) {
    report_failure(name, e.what(), e.error().where().file_name(), e.error().where().line());
  } catch (const std::exception& e) {
    report_failure(name, e.what(), "?", 0);
  } catch (...) {
    report_failure(name, "non-string payload", "?", 0);
  }
}

struct StackedStart {
  std::string name;
  std::function<void()> body;
};

void* run_stacked(void* arg) {
  // Takes ownership of what run_with_stack allocated, freeing it when the body is done.
  std::unique_ptr<StackedStart> start(static_cast<StackedStart*>(arg));
  // The name is registered under this inner thread's id, not that of the std::thread waiting for
  // it.
  run_named(start->name, start->body);
  return nullptr;
}

// Runs the body on a pthread with the asked stack and waits for it; the
// creation's outcome reaches `created` before anything else happens.
void run_with_stack(std::string name, std::function<void()> body, std::size_t stack_bytes,
                    std::promise<int>& created) {
  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc == 0) {
    rc = pthread_attr_setstacksize(&attr, stack_bytes);
    pthread_t inner{};
    auto* start = new StackedStart{std::move(name), std::move(body)};
    if (rc == 0) rc = pthread_create(&inner, &attr, &run_stacked, start);
    pthread_attr_destroy(&attr);
    // run_stacked frees the start data only if the thread was created; otherwise it is still owned
    // here.
    if (rc != 0) delete start;
    // Must come before the join: the spawner blocks on this value and would otherwise wait for the
    // whole body.
    created.set_value(rc);
    if (rc == 0) pthread_join(inner, nullptr);
    return;
  }
  created.set_value(rc);
}

}  // namespace

Result<std::thread> spawn_named_thread(std::string name, std::function<void()> body,
                                       ThreadOptions options) {
  // Takes one permit per spawn. With 2 left, two spawns lower it to 1 and 0 and the third is
  // refused; a negative value skips the loop.
  for (std::int64_t left = spawns_left.load(std::memory_order_relaxed); left >= 0;) {
    if (left == 0) {
      return fail(ErrorCode::kIo, fmt::format("cannot start thread {}: refused for a test", name));
    }
    // A failed exchange reloads `left`, so the checks run again on the fresh value.
    if (spawns_left.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) break;
  }
  try {
    if (!options.stack_bytes) {
      // `name` is copied, not moved, because the handler below still needs it if the thread cannot
      // start.
      return std::thread([name, body = std::move(body)] { run_named(name, body); });
    }
    std::promise<int> created;
    auto outcome = created.get_future();
    std::thread waiter([created = std::move(created), name, body = std::move(body),
                        bytes = *options.stack_bytes]() mutable {
      run_with_stack(std::move(name), std::move(body), bytes, created);
    });
    if (const int rc = outcome.get(); rc != 0) {
      // No body was started, so the waiter is about to end and this join is short.
      waiter.join();
      return fail(ErrorCode::kIo, fmt::format("cannot start thread {} with a stack of {} bytes: {}",
                                              name, *options.stack_bytes, std::strerror(rc)));
    }
    return waiter;
  } catch (const std::exception& e) {
    return fail(ErrorCode::kIo, fmt::format("cannot start thread {}: {}", name, e.what()));
  }
}

std::string_view current_thread_name() {
  return current_name;
}

std::optional<std::string> thread_name(std::thread::id id) {
  std::lock_guard lock(registry().mutex);
  if (auto it = registry().names.find(id); it != registry().names.end()) return it->second;
  return std::nullopt;
}

std::string_view system_thread_name(std::string_view name) {
  return text::utf8_prefix(name, kSystemThreadNameLimit);
}

bool set_thread_failure_hook(ThreadFailureHook hook) {
  ThreadFailureHook none = nullptr;
  // Succeeds only while the stored hook is null, so of two racing callers one wins.
  return failure_hook.compare_exchange_strong(none, hook);
}

void fail_thread_spawns_for_testing(bool on) {
  spawns_left.store(on ? 0 : -1, std::memory_order_relaxed);
}

void fail_thread_spawns_from_for_testing(std::uint32_t nth) {
  // For `nth` 3 this stores 2, letting two spawns through; 0 acts like 1 and refuses at once.
  spawns_left.store(nth == 0 ? 0 : std::int64_t{nth} - 1, std::memory_order_relaxed);
}

}  // namespace tw
