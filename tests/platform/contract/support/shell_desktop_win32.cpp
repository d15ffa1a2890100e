/*
 * Plays the user against the system's shell. Menu picks are posted as key messages to the owner
 * window, while tray clicks move the real pointer to the icon and inject a press and a release
 * there. Nothing is kept between calls, so Impl is empty and bridge_folder gives an empty path.
 */
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "platform/contract/support/shell_desktop.h"

namespace tw::platform::contract {
namespace {

HWND to_hwnd(Window w) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w.id));
}

// An lparam of 1 is a repeat count of one; 0xC0000001 adds bits 30 and 31, which mark the key as
// down before and now released.
void post_key(HWND owner, WPARAM vk) {
  ::PostMessageW(owner, WM_KEYDOWN, vk, 1);
  ::PostMessageW(owner, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
}

}  // namespace

struct ShellDesktop::Impl {};

ShellDesktop::ShellDesktop() : impl_(std::make_unique<Impl>()) {}
ShellDesktop::~ShellDesktop() = default;

std::optional<std::string> ShellDesktop::shell_missing() const {
  if (::FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr) return std::nullopt;
  return "no taskbar: run the suite on a desktop (cmake/wine-desktop.sh under Wine)";
}

// The menu's own loop takes keys from the owner thread's queue.
void ShellDesktop::pick_in_next_menu(Window owner, std::uint32_t id, int downs) {
  const HWND h = to_hwnd(owner);
  for (int i = 0; i < downs; ++i) post_key(h, VK_DOWN);
  // `id` only tells a pick from a dismissal here; which item Return takes depends on `downs`
  // alone.
  post_key(h, id == 0 ? VK_ESCAPE : VK_RETURN);
}

Result<void> ShellDesktop::click_tray_icon(Window window, std::uint32_t id) {
  NOTIFYICONIDENTIFIER icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = to_hwnd(window);
  icon.uID = id;
  RECT r{};
  if (FAILED(::Shell_NotifyIconGetRect(&icon, &r))) {
    // Wine's taskbar tells no icon rectangles; it shows the first icon at
    // its right end, a small icon wide.
    const HWND tray = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    if (tray == nullptr || !::GetWindowRect(tray, &r)) {
      return fail(ErrorCode::kNotFound, "no taskbar on this desktop");
    }
    // With a right edge of 1280 and a 16 pixel icon, left becomes 1264 and the click lands at x
    // 1272.
    r.left = r.right - ::GetSystemMetrics(SM_CXSMICON);
  }
  if (!::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2)) {
    return fail(ErrorCode::kIo, "cannot move the pointer");
  }
  // The events carry no movement, so they act where SetCursorPos left the pointer; sent in one
  // call, no other input can come between them.
  INPUT clicks[2]{};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  if (::SendInput(2, clicks, sizeof(INPUT)) != 2) return fail(ErrorCode::kIo, "cannot click");
  return {};
}

std::filesystem::path ShellDesktop::bridge_folder() const {
  return {};
}

}  // namespace tw::platform::contract
