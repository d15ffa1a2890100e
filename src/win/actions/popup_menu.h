// The popup menu of a `menu` action: shown at a screen point from a hidden
// host window of the calling thread, items numbered depth first across
// submenus, one column whatever `columns` says. Runs the menu's modal loop
// on the calling thread (the action's menu thread).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/config/action.h"
#include "platform/menu/menu.h"

namespace tw::win {

inline constexpr std::string_view kMenuHostClass = "TracewhirlMenuHost";

// Appends `items` to `menu` and their command entries to `commands`: an
// item whose action is a menu becomes a submenu, any other a command whose
// id is its position in `commands` from 1. A failed append leaves the item
// out of the menu; its entry stays and is never chosen.
void build_menu(platform::Menu menu, const std::vector<config::MenuItem>& items,
                std::vector<config::MenuItem>& commands);

// Shows `items` at (x, y) and returns a copy of the chosen item; none when
// dismissed, when nothing can be chosen or when the menu cannot be shown.
std::optional<config::MenuItem> show_popup_menu(const std::vector<config::MenuItem>& items,
                                                std::int32_t x, std::int32_t y);

}  // namespace tw::win
