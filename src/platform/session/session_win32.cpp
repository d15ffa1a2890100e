#include "platform/session/session.h"

#include <windows.h>

#include <wtsapi32.h>

#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {

Result<void> register_session_notifications(Window w) {
  if (!::WTSRegisterSessionNotification(detail::to_hwnd(w), NOTIFY_FOR_THIS_SESSION)) {
    return detail::fail_last(ErrorCode::kIo);
  }
  return {};
}

void unregister_session_notifications(Window w) {
  (void)::WTSUnRegisterSessionNotification(detail::to_hwnd(w));
}

}  // namespace tw::platform
