// Named threads: `spawn_named_thread` starts a thread whose entry catches and
// logs any exception, and keeps its full name in a process-wide registry
// (Linux keeps only 15 bytes of it) for crash reports and logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/base/error/error.h"

namespace tw {

// Linux keeps at most this many bytes of a thread's name.
inline constexpr std::size_t kSystemThreadNameLimit = 15;

struct ThreadOptions {
  // The stack of the thread that runs the body; the system's default when
  // none. The returned std::thread then waits for that thread, which is
  // started with these pthread attributes.
  std::optional<std::size_t> stack_bytes{};
};

// Starts `body` on a new thread named `name`. The thread's entry catches every
// exception and logs it with the name. Fails with kIo when the system cannot
// create the thread, or one with the asked stack (or when failures are
// switched on for a test).
[[nodiscard]] Result<std::thread> spawn_named_thread(std::string name, std::function<void()> body,
                                                     ThreadOptions options = {});

// The full name of the calling thread, or empty for a thread not started by
// spawn_named_thread. Lock-free: readable from a crash path.
std::string_view current_thread_name();

// The full name of a running named thread, or nothing when it is not one.
std::optional<std::string> thread_name(std::thread::id id);

// The name given to Linux: the longest prefix of at most 15 bytes that ends
// on a character boundary ("tracewhirl-stats" → "tracewhirl-stat"). Windows
// is given the full name.
std::string_view system_thread_name(std::string_view name);

// An Error thrown to end a thread that cannot go on: the entry reports its
// text and where it was made. Errors are values everywhere else.
class ThreadEndingError : public std::exception {
 public:
  explicit ThreadEndingError(Error error) : error_(std::move(error)), text_(error_.text()) {}
  const Error& error() const { return error_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Error error_;
  std::string text_;
};

// What the failure hook learns of an exception that ended a named thread.
struct ThreadFailure {
  std::string_view message;      // what(), or "non-string payload"
  std::string_view file;         // of a ThreadEndingError's Error, else "?"
  std::uint32_t line = 0;        // likewise, else 0
  std::string_view thread_name;  // the full name
};
using ThreadFailureHook = void (*)(const ThreadFailure& failure);

// Sets the hook that every named thread's entry calls, before its own log
// line, when an exception ends the thread. Once per process: false (and no
// change) when a hook is set already.
bool set_thread_failure_hook(ThreadFailureHook hook);

// Test hook: while on, spawn_named_thread fails without starting a thread.
void fail_thread_spawns_for_testing(bool on);
// Test hook: the spawns before the `nth` (counted from 1) succeed, that one
// and every later one fail, until fail_thread_spawns_for_testing(false).
void fail_thread_spawns_from_for_testing(std::uint32_t nth);

}  // namespace tw
