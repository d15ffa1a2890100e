// Before windows.h (system_win32.h), which would bring the old winsock.
#include <winsock2.h>

#include "platform/detail/system_win32.h"
#include "platform/socket/socket.h"

namespace tw::platform {

Result<void> set_listener_options(NativeSocket socket) {
  // Unless the first socket holds its port exclusively, Windows lets a
  // later bind with SO_REUSEADDR take it over.
  const BOOL on = TRUE;
  if (::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                   reinterpret_cast<const char*>(&on), sizeof on) != 0) {
    return std::unexpected(
        detail::system_failure(ErrorCode::kIo, static_cast<DWORD>(::WSAGetLastError()))
            .add_context("setting SO_EXCLUSIVEADDRUSE"));
  }
  return {};
}

}  // namespace tw::platform
