// Our window procedures behind the system's: every class create_window
// registers has window_entry as its procedure, and each window keeps its
// WindowProc in its user-data slot, called with the system's parameters
// unchanged. Windows builds only; private to the platform module.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/types/types.h"

namespace tw::platform::detail {

// The procedure of our classes. The creation parameter points at the
// WindowProc, which WM_NCCREATE moves into the window's slot; messages
// before it, and every message of a window with an empty procedure, go to
// DefWindowProcW.
LRESULT CALLBACK window_entry(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The sender of the message whose procedure runs on this thread inside
// window_entry: the bridge's peer for a request it hands on
// (sender_win32.h), else this process; 0 outside.
std::uint32_t current_sender_pid();

}  // namespace tw::platform::detail
