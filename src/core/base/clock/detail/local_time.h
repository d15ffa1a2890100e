// The wall-clock time of the user's time zone, from the system
// (local_time_posix.cpp, local_time_win32.cpp).
#pragma once

#include "core/base/clock/clock.h"

namespace tw::detail {

LocalTime system_local_now();

}  // namespace tw::detail
