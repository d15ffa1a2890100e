// Session change notifications: a window of ours registered for the
// session it runs in is posted kWmWtsSessionChange with the event code in
// wparam when the session is connected, disconnected, logged on or off,
// locked or unlocked.
#pragma once

#include <cstdint>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

inline constexpr std::uint32_t kWmWtsSessionChange = 0x02B1;

// Event codes of kWmWtsSessionChange; the system may send others.
enum class SessionEvent : std::uint32_t {
  kConsoleConnect = 1,
  kConsoleDisconnect = 2,
  kRemoteConnect = 3,
  kRemoteDisconnect = 4,
  kLogon = 5,
  kLogoff = 6,
  kLock = 7,
  kUnlock = 8,
};

// Registers a window of ours for the changes of this session
// (NOTIFY_FOR_THIS_SESSION).
[[nodiscard]] Result<void> register_session_notifications(Window w);
// Ends the registration; nothing when there is none.
void unregister_session_notifications(Window w);

}  // namespace tw::platform
