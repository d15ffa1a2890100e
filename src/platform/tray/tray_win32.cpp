#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "platform/detail/handles_win32.h"
#include "platform/detail/own_window_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/tray/tray.h"

namespace tw::platform {
namespace {

template <std::size_t N, std::size_t M>
void copy_field(const std::array<char16_t, N>& from, WCHAR (&to)[M]) {
  static_assert(N <= M);
  std::copy(from.begin(), from.end(), to);
  to[M - 1] = L'\0';
}

bool is_icon(HICON icon) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return false;
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  return true;
}

}  // namespace

Result<void> shell_notify_icon(TrayAction action, const TrayIconData& data) {
  const HWND window = detail::to_hwnd(data.window);
  if (!detail::is_own_window(window)) {
    return fail(ErrorCode::kInvalidArgument, "not a window of this process");
  }
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = window;
  nid.uID = data.id;
  if (action != TrayAction::kDelete) {
    nid.uFlags = data.flags;
    nid.uCallbackMessage = data.callback_message;
    nid.hIcon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(data.icon.id));
    if ((data.flags & kNifIcon) != 0 && !is_icon(nid.hIcon)) {
      return fail(ErrorCode::kInvalidArgument, "invalid icon handle");
    }
    // Under version 4 the shell shows the tip only when asked to.
    if ((data.flags & kNifTip) != 0) nid.uFlags |= NIF_SHOWTIP;
    copy_field(data.tip, nid.szTip);
    copy_field(data.info, nid.szInfo);
    copy_field(data.info_title, nid.szInfoTitle);
    nid.dwInfoFlags = data.info_flags;
    nid.uTimeout = data.timeout_ms;
  }
  static constexpr DWORD kMessages[] = {NIM_ADD, NIM_MODIFY, NIM_DELETE};
  if (!::Shell_NotifyIconW(kMessages[static_cast<std::size_t>(action)], &nid)) {
    // The shell tells no reason: an add fails for an icon that exists or no
    // shell yet, a change or delete for an icon it does not have.
    if (action == TrayAction::kAdd) return fail(ErrorCode::kIo, "the shell did not add the icon");
    return fail(ErrorCode::kNotFound, "no such tray icon");
  }
  if (action == TrayAction::kAdd) {
    // Callbacks carry the event and icon id in lparam, the anchor point in
    // wparam.
    nid.uVersion = NOTIFYICON_VERSION_4;
    if (!::Shell_NotifyIconW(NIM_SETVERSION, &nid)) {
      (void)::Shell_NotifyIconW(NIM_DELETE, &nid);
      return fail(ErrorCode::kUnsupported, "the shell has no version 4 tray icons");
    }
  }
  return {};
}

std::uint32_t register_window_message(std::string_view name) {
  return ::RegisterWindowMessageW(detail::to_wide(name).c_str());
}

}  // namespace tw::platform
