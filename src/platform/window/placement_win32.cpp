#include "platform/window/placement.h"

#include <windows.h>

#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {

using detail::to_hwnd;

namespace {

// A bad handle is a missing window, as everywhere in this unit.
std::unexpected<Error> window_failure() {
  const DWORD error = ::GetLastError();
  return std::unexpected(detail::system_failure(
      error == ERROR_INVALID_WINDOW_HANDLE ? ErrorCode::kNotFound : ErrorCode::kIo, error));
}

}  // namespace

Result<WindowPlacement> window_placement(Window w) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!::GetWindowPlacement(to_hwnd(w), &placement)) return window_failure();
  return WindowPlacement{placement.showCmd};
}

bool is_iconic(Window w) {
  return ::IsIconic(to_hwnd(w)) != 0;
}

bool show_window_command(Window w, std::uint32_t command) {
  return ::ShowWindow(to_hwnd(w), static_cast<int>(command)) != 0;
}

Result<void> set_window_pos(Window w, Window insert_after, std::int32_t x, std::int32_t y,
                            std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  if (!::SetWindowPos(to_hwnd(w), to_hwnd(insert_after), x, y, cx, cy, flags)) {
    return window_failure();
  }
  return {};
}

Window find_window(std::string_view class_name) {
  return detail::from_hwnd(::FindWindowW(detail::to_wide(class_name).c_str(), nullptr));
}

Result<Window> thread_focus_window(std::uint32_t tid) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(tid, &info)) return detail::fail_last(ErrorCode::kIo);
  return detail::from_hwnd(info.hwndFocus);
}

}  // namespace tw::platform
