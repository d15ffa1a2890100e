// Reporting a fatal signal: handlers for SIGSEGV, SIGBUS, SIGILL and SIGFPE
// that append the fault line of core/os/crash/fault_line.h, time-stamped, straight to the
// log file and to stderr, then end the process by the signal's default action.
#pragma once

#include <filesystem>

#include "core/base/error/error.h"

namespace tw::platform {

// Installs the handlers for the whole process (a later call replaces the log
// path), with an alternate signal stack for the calling thread so a stack
// overflow there is reported too. The log path and the local UTC offset are
// taken now, since the handler may only make async-signal-safe calls.
// kInvalidArgument when the path is too long to keep; kIo when the system
// refuses a handler.
[[nodiscard]] Result<void> install_fatal_signal_handlers(const std::filesystem::path& log_path);

}  // namespace tw::platform
