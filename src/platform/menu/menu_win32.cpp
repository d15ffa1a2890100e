#include <windows.h>

#include "platform/detail/handles_win32.h"
#include "platform/detail/own_window_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/menu/menu.h"

namespace tw::platform {
namespace {

static_assert(kMenuGrayed == MF_GRAYED && kMenuDisabled == MF_DISABLED &&
              kMenuChecked == MF_CHECKED);
static_assert(kTpmRightButton == TPM_RIGHTBUTTON && kTpmBottomAlign == TPM_BOTTOMALIGN &&
              kTpmVertical == TPM_VERTICAL && kTpmNoNotify == TPM_NONOTIFY &&
              kTpmReturnCmd == TPM_RETURNCMD);
static_assert(kWmCommand == WM_COMMAND && kWmNull == WM_NULL);

HMENU to_hmenu(Menu m) {
  return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(m.id));
}

// Item states only: the kind of item is ours to say.
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;

Result<void> append(Menu menu, UINT flags, UINT_PTR id, std::string_view text) {
  if (!menu || !::IsMenu(to_hmenu(menu))) return fail(ErrorCode::kNotFound, "invalid menu handle");
  const std::wstring wide = detail::to_wide(text);
  if (!::AppendMenuW(to_hmenu(menu), flags, id,
                     (flags & MF_SEPARATOR) != 0 ? nullptr : wide.c_str())) {
    return detail::fail_last(ErrorCode::kIo);
  }
  return {};
}

}  // namespace

Result<Menu> create_popup_menu() {
  const HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return detail::fail_last(ErrorCode::kIo);
  return Menu{reinterpret_cast<std::uintptr_t>(menu)};
}

Result<void> append_menu_item(Menu menu, std::uint32_t id, std::string_view text,
                              std::uint32_t flags) {
  return append(menu, MF_STRING | (flags & kStateFlags), id, text);
}

Result<void> append_submenu(Menu menu, Menu submenu, std::string_view text, std::uint32_t flags) {
  if (!submenu || submenu == menu || !::IsMenu(to_hmenu(submenu))) {
    return fail(ErrorCode::kInvalidArgument, "invalid submenu handle");
  }
  return append(menu, MF_POPUP | MF_STRING | (flags & kStateFlags),
                reinterpret_cast<UINT_PTR>(to_hmenu(submenu)), text);
}

Result<void> append_menu_separator(Menu menu) {
  return append(menu, MF_SEPARATOR, 0, {});
}

bool destroy_menu(Menu menu) {
  return menu && ::DestroyMenu(to_hmenu(menu)) != FALSE;
}

Result<std::uint32_t> track_popup_menu(Menu menu, const TrackMenu& how) {
  if (!menu || !::IsMenu(to_hmenu(menu))) return fail(ErrorCode::kNotFound, "invalid menu handle");
  const HWND owner = detail::to_hwnd(how.owner);
  if (!detail::is_own_window(owner)) {
    return fail(ErrorCode::kInvalidArgument, "the owner is not a window of this process");
  }
  TPMPARAMS params{};
  params.cbSize = sizeof params;
  if (how.exclude) {
    params.rcExclude = {how.exclude->left, how.exclude->top, how.exclude->right,
                        how.exclude->bottom};
  }
  // Always asked for the command, so that a caller without kTpmReturnCmd
  // learns it too; its WM_COMMAND is then posted here, as the system would.
  ::SetLastError(ERROR_SUCCESS);
  const BOOL chosen = ::TrackPopupMenuEx(to_hmenu(menu), how.flags | TPM_RETURNCMD, how.at.x,
                                         how.at.y, owner, how.exclude ? &params : nullptr);
  if (chosen == 0) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_SUCCESS)
      return std::unexpected(detail::system_failure(ErrorCode::kIo, error));
    return 0u;  // dismissed
  }
  const auto id = static_cast<std::uint32_t>(chosen);
  if ((how.flags & kTpmReturnCmd) == 0 &&
      !::PostMessageW(owner, WM_COMMAND, static_cast<WPARAM>(id), 0)) {
    return detail::fail_last(ErrorCode::kIo);
  }
  return id;
}

}  // namespace tw::platform
