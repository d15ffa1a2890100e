// Reporting a fault that ends the process: the fault line of
// core/os/crash/fault_line.h, time-stamped, appended straight to the log
// file and written to stderr. On Windows an unhandled-exception filter with
// the exception's code, then the process ends with that code; on Linux
// handlers for SIGSEGV, SIGBUS, SIGILL and SIGFPE, then the signal's
// default action.
#pragma once

#include <filesystem>

#include "core/base/error/error.h"

namespace tw::platform {

// Installs the report for the whole process (a later call replaces the log
// path), with room on the calling thread's stack (Linux: an alternate
// signal stack) so a stack overflow there is reported too. The log path
// (and on Linux the local UTC offset) is taken now, since the report may
// not allocate. kInvalidArgument when the path is too long to keep; kIo
// when the system refuses a handler.
[[nodiscard]] Result<void> install_fatal_signal_handlers(const std::filesystem::path& log_path);

}  // namespace tw::platform
