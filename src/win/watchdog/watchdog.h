// The stall watchdog of the engine thread and the crash handlers. The
// watchdog pings the control window every second and logs when the engine
// thread stops answering, naming the activity marker's phase; the crash
// handlers write a last line straight into the log file.
#pragma once

#include <string>

#include "core/os/thread/named_thread.h"
#include "platform/types/types.h"

namespace tw::win {

// Starts the thread "watchdog" that pings `control_window` on the desktop's
// clock; it ends at its first check after clear_stall_watchdog. A thread
// that cannot start means no watchdog.
void start_stall_watchdog(platform::Window control_window);
// Clears the window to ping: the watchdog thread ends at its next check.
void clear_stall_watchdog();
// Waits until a cleared watchdog thread has ended (tests; the engine never
// waits for it).
void join_stall_watchdog();

// The thread-failure hook (kept once per process), a terminate handler in
// front of the one in force, and the fatal-signal handlers on the log file.
void install_crash_handlers();

// The line the thread-failure hook appends to the log file:
// "线程异常 panic（线程 fx）：boom，位置 src/a.cpp:12".
std::string thread_failure_line(const ThreadFailure& failure);

}  // namespace tw::win
