// The self-update and the release check as the engine start, the command
// line and the toasts reach them; replaced by src/win/update when it lands.
// Until then there is no leftover to remove, no check runs and the update
// toast has no buttons; the restart wait after an update already works.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "platform/toast/toast.h"

namespace tw::win {

// Deletes the file a self-update leaves beside the executable: there is
// never one.
void remove_update_leftover();

// Starts the release-check thread for the configuration at `path`: no
// thread starts.
void start_update_scheduler(const std::filesystem::path& path, bool update_check);

// How long the restart after an update waits for the old processes.
inline constexpr std::chrono::milliseconds kProcessExitWait{10000};

// Waits, all together at most 10 s on `clock`, until no id names a running
// process (platform::process_running); 0 and an id that names none count as
// ended. False when one still runs at the deadline.
[[nodiscard]] bool wait_for_processes_exit(std::span<const std::uint32_t> ids, Clock& clock);

// What the update toast's buttons do ("view", "ignore").
using UpdateToastAction = std::function<void(std::string_view arguments)>;
// The handler of those buttons: nothing.
void handle_update_toast_action(std::string_view arguments);

// Builds the update toast for `version`: a reminder with the title and the
// text of "update.available", whose handlers set `handled` when the user
// acts (a click, or closing it) and pass a click's arguments to `action`.
// No buttons yet.
[[nodiscard]] Result<platform::Toast> build_update_toast(
    std::string_view version, UpdateToastAction action, std::shared_ptr<std::atomic<bool>> handled);

}  // namespace tw::win
