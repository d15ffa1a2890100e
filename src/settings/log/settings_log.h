// The settings program's lines in tracewhirl.log, the record of the command
// being dispatched, and the watchdog that notices a frozen event loop and
// writes what was running. The engine's own log writer is core/log.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/clock/clock.h"
#include "core/base/sync/poisonable_mutex.h"

namespace tw::settings {

inline constexpr std::string_view kNoCommandText = "没有在执行命令（界面或系统调用）";
// Command name, seconds since it started.
inline constexpr std::string_view kCommandText = "命令 {}（已执行 {:.1f}s）";
// The stall limit in seconds, what runs.
inline constexpr std::string_view kStallText = "设置窗口无响应超过 {}s，正在：{}";
// Seconds since the stall began, what runs.
inline constexpr std::string_view kStillStalledText = "设置窗口仍无响应（{:.0f}s），正在：{}";
// Seconds the loop was stuck.
inline constexpr std::string_view kRecoveredText = "设置窗口恢复响应（卡了 {:.1f}s）";

// Appends "<local stamp> <text>\n" to tracewhirl.log beside the default
// config.json (the path the program edits does not move it); a file that
// cannot be opened or written loses the line silently.
void append_settings_log(Clock& clock, std::string_view text);

// The command the event loop is dispatching, with its start on `clock`.
class CurrentCommand {
 public:
  explicit CurrentCommand(Clock& clock) : clock_(clock) {}
  // Both leave the record as it is when the lock is poisoned.
  void set(std::string_view name);
  void clear();
  // kCommandText for a recorded command, else (and when poisoned) kNoCommandText.
  std::string describe() const;

  // Test hook: poisons the lock as a failed holder would.
  void poison_for_testing() { mutex_.poison_for_testing(); }

 private:
  struct Record {
    std::string name;
    Clock::SteadyTime started;
  };
  Clock& clock_;
  mutable poisonable_mutex mutex_;
  std::optional<Record> record_;
};

// The event loop's heartbeat: milliseconds since a time origin taken at
// construction, stored by the loop and read by the watchdog.
class Heartbeat {
 public:
  explicit Heartbeat(Clock& clock) : clock_(clock), origin_(clock.steady_now()) {}
  std::uint64_t uptime_ms() const;
  void beat() { last_.store(uptime_ms(), std::memory_order_relaxed); }
  std::uint64_t last() const { return last_.load(std::memory_order_relaxed); }

 private:
  Clock& clock_;
  Clock::SteadyTime origin_;
  std::atomic<std::uint64_t> last_{0};
};

// Runs a task on the event loop; false once the loop has ended.
using PostToLoop = std::function<bool(std::function<void()>)>;

inline constexpr std::chrono::milliseconds kWatchdogPeriod{500};
inline constexpr std::uint64_t kStallMs = 2000;
inline constexpr std::uint64_t kStillStalledEveryMs = 10'000;

// The watchdog's rounds, one every kWatchdogPeriod: posts a heartbeat task
// and compares the last heartbeat with now, writing one line when a stall
// opens, one every 10 s while it lasts and one when it closes.
class SettingsWatchdog {
 public:
  SettingsWatchdog(Heartbeat& heartbeat, const CurrentCommand& command,
                   std::function<void(std::string_view)> log);
  // One round after the sleep; false when the loop no longer takes tasks.
  bool round(const PostToLoop& post);

 private:
  Heartbeat& heartbeat_;
  const CurrentCommand& command_;
  std::function<void(std::string_view)> log_;
  bool stalled_ = false;
  std::uint64_t stall_base_ = 0;
  std::uint64_t last_report_ = 0;
};

}  // namespace tw::settings
