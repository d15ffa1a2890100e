// The update thread ("tracewhirl-update"): every 60 s, or when woken through
// the monitor, it runs the injected daily check (after a 180 s start delay,
// when enabled) and republishes the pending version from the state file. The
// check itself is the update subsystem's.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "core/os/files/file_system.h"
#include "core/shell/update/monitor.h"
#include "core/version.h"

namespace tw::update {

inline constexpr std::chrono::seconds kUpdateCheckDelay{180};
inline constexpr std::chrono::seconds kUpdateCyclePark{60};

// The automatic check, with its release check and log operation bound in:
// called with the monitor and the state file's path on each allowed cycle;
// it decides by itself whether a day has passed, and handles its failures.
using DailyCheck =
    std::function<void(UpdateMonitor& monitor, const std::filesystem::path& state_path)>;

// What the thread runs against; defaults are the process's own.
struct UpdateThreadDeps {
  UpdateMonitor* monitor = nullptr;  // null: update_monitor()
  files::FileSystem* fs = nullptr;   // null: the system's file system
  Clock* clock = nullptr;            // null: the real clock (start delay and park)
  std::string_view running_version = kProgramVersion;
};

// Registers its wake handle in the monitor (unless one is there), then loops
// for ever: the daily check when `enabled` and 180 s have passed since start;
// the pending version recomputed from the state file beside `config_path`
// under the monitor's lock (skipped while the lock is poisoned); a park of up
// to 60 s. Exceptions of `check` end the thread (its entry reports them).
[[noreturn]] void update_check_thread(const std::filesystem::path& config_path, DailyCheck check,
                                      UpdateThreadDeps deps = {});

// Stores `enabled` in the monitor and wakes a thread registered already, then
// starts update_check_thread on a detached named thread "tracewhirl-update",
// whose entry logs an exception that ends it. kIo when the thread cannot start.
[[nodiscard]] Result<void> start_update_monitor(const std::filesystem::path& config_path,
                                                bool enabled, DailyCheck check,
                                                UpdateThreadDeps deps = {});

}  // namespace tw::update
