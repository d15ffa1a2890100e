// WinEvent hooks: out of context, skipping this process's own events; the
// callback runs on the installing thread while it pumps messages. Also the
// input desktop (a secure desktop such as the lock screen or an elevation
// prompt is not openable).
#pragma once

#include <cstdint>
#include <functional>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

enum class WinEvent : std::uint32_t {
  kForeground = 0x0003,     // EVENT_SYSTEM_FOREGROUND
  kDesktopSwitch = 0x0020,  // EVENT_SYSTEM_DESKTOPSWITCH
  kFocus = 0x8005,          // EVENT_OBJECT_FOCUS
};

struct WinEventHook {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const WinEventHook&, const WinEventHook&) = default;
};

using WinEventProc = std::function<void(WinEvent event, Window w)>;

[[nodiscard]] Result<WinEventHook> set_win_event_hook(WinEvent event, WinEventProc proc);
// False when it is not installed.
bool unhook_win_event(WinEventHook hook);

// Opens the input desktop (DESKTOP_SWITCHDESKTOP) and closes it at once: an
// error when it cannot be opened.
[[nodiscard]] Result<void> open_input_desktop();

}  // namespace tw::platform
