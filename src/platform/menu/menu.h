// Popup menus: built item by item, shown at a point for one of our windows;
// the chosen command comes back as the result and, unless asked not to, as a
// WM_COMMAND post to the owner. Menu bars and owner-drawn items are not here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// A menu handle; 0 is no menu.
struct Menu {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const Menu&, const Menu&) = default;
};

// The message a chosen item posts: low word of wparam = the item's id.
inline constexpr std::uint32_t kWmCommand = 0x0111;
// Posted after a menu closes so the owner's pump wakes up.
inline constexpr std::uint32_t kWmNull = 0x0000;

// Item states.
inline constexpr std::uint32_t kMenuGrayed = 0x0001;
inline constexpr std::uint32_t kMenuDisabled = 0x0002;
inline constexpr std::uint32_t kMenuChecked = 0x0008;

// How track_popup_menu places and reports.
inline constexpr std::uint32_t kTpmRightButton = 0x0002;
inline constexpr std::uint32_t kTpmBottomAlign = 0x0020;
inline constexpr std::uint32_t kTpmVertical = 0x0040;
inline constexpr std::uint32_t kTpmNoNotify = 0x0080;
inline constexpr std::uint32_t kTpmReturnCmd = 0x0100;

// Makes an empty popup menu; destroy it with destroy_menu.
[[nodiscard]] Result<Menu> create_popup_menu();
// Appends a command item; `flags` are item states (kMenuChecked, …). Fails
// for no menu or a destroyed one.
[[nodiscard]] Result<void> append_menu_item(Menu menu, std::uint32_t id, std::string_view text,
                                            std::uint32_t flags = 0);
// Appends `submenu` as a cascading item; the parent owns it from then on.
[[nodiscard]] Result<void> append_submenu(Menu menu, Menu submenu, std::string_view text,
                                          std::uint32_t flags = 0);
[[nodiscard]] Result<void> append_menu_separator(Menu menu);
// Destroys the menu and the submenus it owns; false for no menu.
bool destroy_menu(Menu menu);

struct TrackMenu {
  std::uint32_t flags = 0;         // kTpm*
  PointI at{};                     // screen point the menu opens at
  Window owner{};                  // one of our windows; gets the WM_COMMAND
  std::optional<RectI> exclude{};  // a rectangle the menu must not cover
};

// Shows the menu and waits until the user chooses or dismisses it. Returns
// the chosen id (0 when dismissed). Without kTpmReturnCmd a choice is also
// posted to the owner as WM_COMMAND; with it nothing is posted. Fails for no
// menu or an owner that is not a window of this process. A menu for a tray
// icon needs its owner brought to the foreground first and a kWmNull posted
// to it after, or the system does not close it on a click elsewhere; the
// simulation closes every menu at once and does not check this.
[[nodiscard]] Result<std::uint32_t> track_popup_menu(Menu menu, const TrackMenu& how);

}  // namespace tw::platform
