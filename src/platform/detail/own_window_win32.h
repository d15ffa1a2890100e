// Whether a window handle names a live window of this process, as the calls
// that act for our own windows require. Windows builds only; private to the
// platform module.
#pragma once

#include <windows.h>

namespace tw::platform::detail {

inline bool is_own_window(HWND window) {
  DWORD pid = 0;
  return ::IsWindow(window) && ::GetWindowThreadProcessId(window, &pid) != 0 &&
         pid == ::GetCurrentProcessId();
}

}  // namespace tw::platform::detail
