// Engine mode's two threads: the main thread takes the single-instance mutex,
// starts "tracewhirl-engine" and waits for its outcome; the engine thread
// opens the log, builds the engine, makes the control window and the hooks
// and pumps messages until quit.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/config/config.h"

namespace tw::win {

inline constexpr std::string_view kSingleInstanceMutex = "Tracewhirl::single-instance";
inline constexpr std::string_view kEngineThreadName = "tracewhirl-engine";
// How long the notice about an unreadable configuration stays up.
inline constexpr std::uint64_t kUnreadableNoticeMs = 8000;
// How long the exit waits for the last statistics batch to be saved.
inline constexpr std::chrono::milliseconds kStatsExitWait{2000};

// Whether an engine holds the single-instance mutex (any process).
bool engine_running();

// Main thread: takes the mutex (another holder → `cli.single_instance`; a
// mutex that cannot be made is run without), removes a self-update's
// leftover, runs engine_thread_main on "tracewhirl-engine" and waits for its
// outcome; a thread that ends without one gives `cli.thread_died`. Once the
// engine thread is over, waits up to 2 s for the statistics threads so the
// last batch is saved. An error's text is what the command line prints
// under `cli.run.failed`.
[[nodiscard]] Result<void> start_engine_thread(config::Config config,
                                               std::optional<std::filesystem::path> path);

// The body of the engine thread; returns when the message loop has ended
// (success) or a start step failed (its text). The engine leaves with the
// calling thread's storage.
[[nodiscard]] Result<void> engine_thread_main(config::Config config,
                                              std::optional<std::filesystem::path> path);

// Asks the running engine to stop the way the tray's Quit does (Ctrl+C,
// termination); an engine still starting stops once its message loop would
// begin. Any thread.
void request_engine_stop();

// Whether a found update may be announced: set from `update_notify` when the
// engine started with a configuration path; unset otherwise.
bool update_notify_enabled();

}  // namespace tw::win
