/*
 * Registers and frees hotkeys through the system and turns its refusals into the interface's error
 * codes.
 */
#include <windows.h>

#include "platform/detail/handles_win32.h"
#include "platform/detail/own_window_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/hotkey/hotkey.h"

namespace tw::platform {

// The bits go to the system unconverted, so a difference must stop the build.
static_assert(kModAlt == MOD_ALT && kModControl == MOD_CONTROL && kModShift == MOD_SHIFT &&
              kModWin == MOD_WIN && kModNoRepeat == MOD_NOREPEAT);
static_assert(kWmHotkey == WM_HOTKEY);

Result<void> register_hotkey(Window window, std::int32_t id, std::uint32_t modifiers,
                             std::uint32_t vk) {
  const HWND h = detail::to_hwnd(window);
  // Tested first, so a foreign window gives kInvalidArgument and not the kIo of a taken
  // combination.
  if (!detail::is_own_window(h)) {
    return fail(ErrorCode::kInvalidArgument, "not a window of this process");
  }
  if (::RegisterHotKey(h, id, modifiers, vk)) return {};
  // Read at once, before another call can replace it.
  const DWORD error = ::GetLastError();
  // RegisterHotKey works only on the thread that created the window.
  if (error == ERROR_WINDOW_OF_OTHER_THREAD) {
    return std::unexpected(detail::system_failure(ErrorCode::kInvalidArgument, error));
  }
  // Otherwise the combination is taken, by another program or by another
  // registration (the system's code says so; Wine gives E_FAIL).
  return std::unexpected(detail::system_failure(ErrorCode::kIo, error));
}

bool unregister_hotkey(Window window, std::int32_t id) {
  return ::UnregisterHotKey(detail::to_hwnd(window), id) != FALSE;
}

}  // namespace tw::platform
