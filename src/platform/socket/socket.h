// Sockets a library of others made, given the options our listeners need.
// Making, binding and serving stay the library's (cpp-httplib's).
#pragma once

#include <cstdint>

#include "core/base/error/error.h"

namespace tw::platform {

// A socket as the system numbers it (Windows' SOCKET, a Linux descriptor).
using NativeSocket = std::uintptr_t;

// Called before `socket` is bound: no other socket may bind its port while
// it holds it (on Windows a bind with SO_REUSEADDR would otherwise take over
// a port another program serves; on Linux SO_REUSEPORT would share it), and
// on Linux it may take a port whose old connections linger in TIME_WAIT.
// kIo when the system refuses the option.
[[nodiscard]] Result<void> set_listener_options(NativeSocket socket);

}  // namespace tw::platform
