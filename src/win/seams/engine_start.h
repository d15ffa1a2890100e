// Where the engine's start and the command line meet units of other parts
// that are not built yet: the self-update's leftovers and its scheduler, the
// floater, and the restart wait after an update. Each does what "not there"
// means for the caller.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/clock/clock.h"
#include "core/config/config/config.h"

namespace tw::win {

// Deletes the file a self-update leaves beside the executable. Not built
// yet: there is never one.
void remove_update_leftover();

// Starts the release-check thread for the configuration at `path`. Not
// built yet: no thread starts.
void start_update_scheduler(const std::filesystem::path& path, bool update_check);

// Shows, moves or hides the floater for its settings. Not built yet: there
// is no floater.
void apply_floater_settings(const config::Config& config,
                            const std::optional<std::filesystem::path>& path);

// The full path of an installed program named by `program` (a path or a
// file name). Until the program search is built: the image of a running
// process with that file name.
std::optional<std::string> find_program(std::string_view program);

// How long the restart after an update waits for the old processes.
inline constexpr std::chrono::milliseconds kProcessExitWait{10000};

// Waits, all together at most 10 s on `clock`, until every non-zero id names
// no running process; an id that names none counts as ended. False when one
// still runs at the deadline.
[[nodiscard]] bool wait_for_processes_exit(std::span<const std::uint32_t> ids, Clock& clock);

}  // namespace tw::win
