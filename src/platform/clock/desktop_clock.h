// The clock of the live desktop, for code running against it. On Windows
// it is the system's real time; on the simulated desktop readings come from
// the desktop's time, and sleeps and timed waits block until
// sim::Desktop::advance reaches their deadline.
#pragma once

#include <atomic>

#include "core/base/clock/clock.h"

namespace tw::platform {

// The live desktop's clock; valid while that desktop lives.
Clock& desktop_clock();

// Waits on the desktop's time until `deadline`, or until `stop` reads true
// when the desktop changes or wake_desktop_waiters() is called; true when
// `stop` ended the wait.
bool wait_until_or_stopped(Clock::SteadyTime deadline, const std::atomic<bool>& stop);
// Lets every thread waiting on the desktop look at its condition again.
void wake_desktop_waiters();

}  // namespace tw::platform
