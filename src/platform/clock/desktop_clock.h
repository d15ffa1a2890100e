// The clock of the live desktop, for code running against it: readings come
// from the desktop's time, and sleeps and timed waits block until
// sim::Desktop::advance reaches their deadline.
#pragma once

#include "core/clock/clock.h"

namespace tw::platform {

// The live desktop's clock; valid while that desktop lives.
Clock& desktop_clock();

}  // namespace tw::platform
