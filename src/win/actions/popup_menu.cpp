/*
 * Builds a popup menu from configured items and waits for the user's pick. show_popup_menu creates
 * the host window, then the menu, lets build_menu fill the menu and a flat command list side by
 * side, and turns the id that tracking returns back into an entry of that list.
 */
#include "win/actions/popup_menu.h"

#include "platform/message/message.h"
#include "platform/window/window.h"
#include "win/plain_window/plain_window.h"

namespace tw::win {
namespace {
namespace p = platform;
}  // namespace

void build_menu(p::Menu menu, const std::vector<config::MenuItem>& items,
                std::vector<config::MenuItem>& commands) {
  for (const config::MenuItem& item : items) {
    if (const auto* nested = std::get_if<config::Menu>(&item.action)) {
      const p::Menu submenu = p::create_popup_menu().value_or(p::Menu{});
      build_menu(submenu, nested->items, commands);
      (void)p::append_submenu(menu, submenu, item.label);
      continue;
    }
    // Pushed before the append so that the new size is the id: item A, a submenu of B and C, then
    // D get 1, 2, 3 and 4.
    commands.push_back(item);
    (void)p::append_menu_item(menu, static_cast<std::uint32_t>(commands.size()), item.label);
  }
}

std::optional<config::MenuItem> show_popup_menu(const std::vector<config::MenuItem>& items,
                                                std::int32_t x, std::int32_t y) {
  // Never shown itself: it owns the menu so the menu closes on a click
  // elsewhere.
  const auto host = p::create_window({.class_name = std::string(kMenuHostClass),
                                      .ex_style = p::kWsExToolWindow,
                                      .proc = plain_window_proc});
  if (!host) return std::nullopt;
  const auto popup = p::create_popup_menu();
  if (!popup) {
    (void)p::destroy_window(*host);
    return std::nullopt;
  }
  std::vector<config::MenuItem> commands;
  build_menu(*popup, items, commands);
  (void)p::set_foreground_window(*host);
  // The host is in the foreground by now; otherwise a click elsewhere could leave the menu open.
  // Zero covers a dismissed menu and a failed call alike.
  const std::uint32_t chosen =
      p::track_popup_menu(
          *popup, {.flags = p::kTpmReturnCmd | p::kTpmRightButton, .at = {x, y}, .owner = *host})
          .value_or(0);
  (void)p::post_message(*host, p::kWmNull, 0, 0);
  (void)p::destroy_menu(*popup);
  (void)p::destroy_window(*host);
  if (chosen < 1 || chosen > commands.size()) return std::nullopt;
  return commands[chosen - 1];
}

}  // namespace tw::win
