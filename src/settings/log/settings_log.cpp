/*
 * Writes stamped log lines, keeps the name and start of the running command, and detects a stalled
 * event loop. Each watchdog round posts a beat to the loop and compares the last stored beat with
 * the current time; the command record tells the stall lines what was running. A mutex guards that
 * record, while the beat is a single atomic.
 */
#include "settings/log/settings_log.h"

#include <fmt/format.h>

#include "core/os/log/engine_log.h"
#include "core/os/log/timestamp.h"

namespace tw::settings {

void append_settings_log(Clock& clock, std::string_view text) {
  append_stamped_line(engine_log_path(), format_log_timestamp(clock.local_now()), text);
}

void CurrentCommand::set(std::string_view name) {
  poisonable_mutex::guard lock(mutex_);
  if (lock.poisoned()) return;
  record_ = Record{std::string(name), clock_.steady_now()};
}

void CurrentCommand::clear() {
  poisonable_mutex::guard lock(mutex_);
  if (lock.poisoned()) return;
  record_.reset();
}

// Copies the record under the lock and formats after releasing it, so set and clear wait only for
// the copy.
std::string CurrentCommand::describe() const {
  std::optional<Record> copy;
  {
    poisonable_mutex::guard lock(mutex_);
    if (lock.poisoned()) return std::string(kNoCommandText);
    copy = record_;
  }
  if (!copy) return std::string(kNoCommandText);
  const auto elapsed = std::chrono::duration<float>(clock_.steady_now() - copy->started);
  return fmt::format(fmt::runtime(kCommandText), copy->name, elapsed.count());
}

std::uint64_t Heartbeat::uptime_ms() const {
  const auto since = clock_.steady_now() - origin_;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

SettingsWatchdog::SettingsWatchdog(Heartbeat& heartbeat, const CurrentCommand& command,
                                   std::function<void(std::string_view)> log)
    : heartbeat_(heartbeat), command_(command), log_(std::move(log)) {}

bool SettingsWatchdog::round(const PostToLoop& post) {
  const std::uint64_t now = heartbeat_.uptime_ms();
  // The task captures the heartbeat and not the watchdog, so the heartbeat must outlive any task
  // still queued.
  if (!post([&beat = heartbeat_] { beat.beat(); })) return false;
  const std::uint64_t hb = heartbeat_.last();
  // A beat that ran since now was taken can be later than it; the unsigned subtraction would then
  // wrap to a huge lag.
  const std::uint64_t lag = hb > now ? 0 : now - hb;
  if (lag < kStallMs) {
    if (stalled_) {
      // Runs from the last beat before the stall to the newest one: 500 and 4000 give 3.5 s.
      const double stuck = hb < stall_base_ ? 0.0 : static_cast<double>(hb - stall_base_) / 1000;
      log_(fmt::format(fmt::runtime(kRecoveredText), stuck));
    }
    stalled_ = false;
    stall_base_ = hb;
  } else if (!stalled_) {
    log_(fmt::format(fmt::runtime(kStallText), kStallMs / 1000, command_.describe()));
    stalled_ = true;
    stall_base_ = hb;
    last_report_ = now;
  } else if (now - last_report_ >= kStillStalledEveryMs) {
    const double stalled_for = static_cast<double>(now - stall_base_) / 1000;
    log_(fmt::format(fmt::runtime(kStillStalledText), stalled_for, command_.describe()));
    last_report_ = now;
  }
  return true;
}

}  // namespace tw::settings
