#include "win/watchdog/watchdog.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "core/os/log/engine_log.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/clock/desktop_clock.h"
#include "platform/crash/fatal_signals.h"
#include "platform/message/message.h"
#include "win/activity/activity.h"

namespace tw::win {
namespace {

using namespace std::chrono_literals;

constexpr auto kPingEvery = 1s;
constexpr std::uint32_t kPingTimeoutMs = 2000;
constexpr auto kReportEvery = 10s;
constexpr std::uint32_t kMessageNull = 0;
constexpr std::string_view kThreadFailureWord = "线程异常";
constexpr std::string_view kTerminateWord = "程序终止";

// Process-wide by design: the engine thread sets and clears the window the
// watchdog thread reads.
std::atomic<std::uint64_t> g_ping_window{0};

// The watchdog thread, kept so a test can wait for it; never destroyed.
struct WatchdogThread {
  std::mutex mutex;
  std::thread thread;
  std::atomic<bool> running{false};
};
WatchdogThread& watchdog_thread() {
  static WatchdogThread& t = *new WatchdogThread;
  return t;
}

std::optional<platform::Window> ping_window() {
  const std::uint64_t id = g_ping_window.load();
  if (id == 0) return std::nullopt;
  return platform::Window{id};
}

// Seconds plus nanoseconds ÷ 10⁹ in single precision; negative counts as 0.
float seconds_between(Clock::SteadyTime from, Clock::SteadyTime to) {
  if (to <= from) return 0.0f;
  const auto d = to - from;
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - whole);
  return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

void stall_watchdog_main(Clock& clock) {
  auto last_report = clock.steady_now();
  // A flag beside a plain time rather than an optional: g++ 12 at -O2 takes
  // the optional's time for uninitialised and fails the release build.
  bool stalled = false;
  Clock::SteadyTime stall_start{};
  for (;;) {
    clock.sleep_for(kPingEvery);
    auto window = ping_window();
    if (!window) return;
    const auto t = clock.steady_now();
    auto answer = platform::send_message_timeout(*window, kMessageNull, 0, 0,
                                                 {kPingTimeoutMs, /*abort_if_hung=*/true});
    if (answer) {
      if (stalled) {
        log_line(logtext::win::kStallEnded, seconds_between(stall_start, clock.steady_now()));
        stalled = false;
      }
      continue;
    }
    if (!ping_window()) return;
    const ActivityMark mark = read_activity();
    const std::string_view phase = phase_name(mark.phase);
    const auto now = clock.steady_now();
    if (!stalled) {
      log_line(logtext::win::kStallStarted, kPingTimeoutMs / 1000, phase, mark.detail);
      stalled = true;
      stall_start = t;
      last_report = now;
    } else if (now - last_report >= kReportEvery) {
      last_report = now;
      log_line(logtext::win::kStillStalled,
               fmt::format("{:.0f}", seconds_between(stall_start, now)), phase, mark.detail);
    }
  }
}

// Static initialisation runs on the process's main thread, before main.
const std::thread::id g_main_thread = std::this_thread::get_id();

// The name of the calling thread for a crash line: its full name, else
// "main" for the process's main thread, else "?".
std::string_view crash_thread_name() {
  if (auto name = current_thread_name(); !name.empty()) return name;
  return std::this_thread::get_id() == g_main_thread ? "main" : "?";
}

void failure_hook(const ThreadFailure& failure) {
  append_log_direct(thread_failure_line(failure));
}

std::terminate_handler g_previous_terminate = nullptr;

[[noreturn]] void terminate_handler() {
  std::string message = "non-string payload";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const ThreadEndingError& e) {
      message = e.what();
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
  } else {
    message = "std::terminate";
  }
  append_log_direct(fmt::format(fmt::runtime(logtext::win::kPanic), kTerminateWord,
                                crash_thread_name(), message, "?:0"));
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

}  // namespace

void start_stall_watchdog(platform::Window control_window) {
  auto& slot = watchdog_thread();
  std::lock_guard lock(slot.mutex);
  g_ping_window.store(control_window.id);
  // A watchdog still running for an earlier window takes the new one.
  if (slot.running.load()) return;
  if (slot.thread.joinable()) slot.thread.join();
  slot.running.store(true);
  auto thread = spawn_named_thread("watchdog", [&slot] {
    stall_watchdog_main(platform::desktop_clock());
    slot.running.store(false);
  });
  if (thread) {
    slot.thread = std::move(*thread);
  } else {
    slot.running.store(false);
  }
}

void clear_stall_watchdog() {
  g_ping_window.store(0);
}

void join_stall_watchdog() {
  auto& slot = watchdog_thread();
  std::lock_guard lock(slot.mutex);
  if (slot.thread.joinable()) slot.thread.join();
}

std::string thread_failure_line(const ThreadFailure& failure) {
  const std::string_view name =
      failure.thread_name.empty() ? crash_thread_name() : failure.thread_name;
  return fmt::format(fmt::runtime(logtext::win::kPanic), kThreadFailureWord, name, failure.message,
                     fmt::format("{}:{}", failure.file, failure.line));
}

void install_crash_handlers() {
  (void)set_thread_failure_hook(failure_hook);
  static std::once_flag terminate_once;
  std::call_once(terminate_once,
                 [] { g_previous_terminate = std::set_terminate(terminate_handler); });
  // Without the handlers a fatal signal still ends the process; nothing to report.
  (void)platform::install_fatal_signal_handlers(engine_log_path());
}

}  // namespace tw::win
