// The engine's log file tracewhirl.log beside config.json: starting the
// process's log on it, and the direct append that crash reports use when the
// writer thread may be stuck or gone.
#pragma once

#include <filesystem>
#include <string_view>

namespace tw {

inline constexpr std::string_view kLogFileName = "tracewhirl.log";

// tracewhirl.log in the folder of this process's config.json (or the
// portable side-file folder).
std::filesystem::path engine_log_path();

// Starts the process's log on engine_log_path() with the local time stamp;
// a failure leaves the log on standard output and is not reported.
void open_engine_log();

// Appends stamp + " " + `text` + newline to `path` through its own handle,
// bypassing the writer; creates the file when missing, never rotates, and
// ignores every error.
void append_stamped_line(const std::filesystem::path& path, std::string_view stamp,
                         std::string_view text);

// append_stamped_line on engine_log_path() with the current local time.
void append_log_direct(std::string_view text);

}  // namespace tw
