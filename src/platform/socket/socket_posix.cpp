#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/socket/socket.h"

namespace tw::platform {

Result<void> set_listener_options(NativeSocket socket) {
  // Only SO_REUSEADDR: it allows a port in TIME_WAIT, never a second
  // listener.
  const int on = 1;
  if (::setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
    return fail(ErrorCode::kIo, fmt::format("cannot set SO_REUSEADDR: {}", std::strerror(errno)));
  }
  return {};
}

}  // namespace tw::platform
