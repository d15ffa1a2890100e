#include "platform/menu/menu.h"

#include <variant>

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

using detail::MenuItemRec;
using detail::MenuRec;
using detail::State;
using sim::MenuItemKind;

Result<void> append_locked(State& s, Menu menu, MenuItemRec item) {
  auto it = s.menus.find(menu.id);
  if (it == s.menus.end()) return fail(ErrorCode::kNotFound, "invalid menu handle");
  if (item.kind == MenuItemKind::kSubmenu) {
    auto sub = s.menus.find(item.submenu);
    if (sub == s.menus.end() || item.submenu == menu.id) {
      return fail(ErrorCode::kInvalidArgument, "invalid submenu handle");
    }
    sub->second.owned = true;
  }
  it->second.items.push_back(std::move(item));
  return {};
}

std::vector<sim::MenuItemRecord> record_items(const State& s, const MenuRec& menu) {
  std::vector<sim::MenuItemRecord> out;
  for (const auto& item : menu.items) {
    sim::MenuItemRecord r{.kind = item.kind,
                          .id = item.id,
                          .text = item.text,
                          .checked = (item.flags & kMenuChecked) != 0,
                          .disabled = (item.flags & (kMenuGrayed | kMenuDisabled)) != 0};
    if (auto sub = s.menus.find(item.submenu);
        item.kind == MenuItemKind::kSubmenu && sub != s.menus.end()) {
      r.items = record_items(s, sub->second);
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The enabled command item the choice names, searched depth first.
const sim::MenuItemRecord* find_choice(const std::vector<sim::MenuItemRecord>& items,
                                       const sim::MenuChoice& choice) {
  for (const auto& item : items) {
    if (item.kind == MenuItemKind::kSubmenu) {
      if (item.disabled) continue;
      if (const auto* found = find_choice(item.items, choice)) return found;
      continue;
    }
    if (item.kind != MenuItemKind::kCommand) continue;
    const bool named = std::holds_alternative<std::uint32_t>(choice)
                           ? item.id == std::get<std::uint32_t>(choice)
                           : item.text == std::get<std::string>(choice);
    if (named) return item.disabled ? nullptr : &item;
  }
  return nullptr;
}

void destroy_locked(State& s, std::uint64_t id) {
  auto it = s.menus.find(id);
  if (it == s.menus.end()) return;
  const auto items = std::move(it->second.items);
  s.menus.erase(it);
  for (const auto& item : items) {
    if (item.kind == MenuItemKind::kSubmenu) destroy_locked(s, item.submenu);
  }
}

}  // namespace

Result<Menu> create_popup_menu() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kCreateMenu)) {
    return std::unexpected(std::move(*e));
  }
  const Menu m{s.next_menu++};
  s.menus.emplace(m.id, MenuRec{});
  return m;
}

Result<void> append_menu_item(Menu menu, std::uint32_t id, std::string_view text,
                              std::uint32_t flags) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return append_locked(
      s, menu,
      {.kind = MenuItemKind::kCommand, .id = id, .text = std::string(text), .flags = flags});
}

Result<void> append_submenu(Menu menu, Menu submenu, std::string_view text, std::uint32_t flags) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return append_locked(s, menu,
                       {.kind = MenuItemKind::kSubmenu,
                        .text = std::string(text),
                        .flags = flags,
                        .submenu = submenu.id});
}

Result<void> append_menu_separator(Menu menu) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return append_locked(s, menu, {.kind = MenuItemKind::kSeparator});
}

bool destroy_menu(Menu menu) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!s.menus.contains(menu.id)) return false;
  destroy_locked(s, menu.id);
  return true;
}

Result<std::uint32_t> track_popup_menu(Menu menu, const TrackMenu& how) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto it = s.menus.find(menu.id);
  if (it == s.menus.end()) return fail(ErrorCode::kNotFound, "invalid menu handle");
  auto* owner = detail::find_window(s, how.owner);
  if (owner == nullptr || !owner->local) {
    return fail(ErrorCode::kInvalidArgument, "the owner is not a window of this process");
  }
  if (auto e = detail::take_failure(s, sim::Api::kTrackMenu)) {
    return std::unexpected(std::move(*e));
  }
  sim::MenuRecord rec{.owner = how.owner,
                      .at = how.at,
                      .flags = how.flags,
                      .exclude = how.exclude,
                      .items = record_items(s, it->second)};
  if (!s.menu_choices.empty()) {
    const sim::MenuChoice choice = std::move(s.menu_choices.front());
    s.menu_choices.pop_front();
    if (const auto* item = find_choice(rec.items, choice)) rec.chosen = item->id;
  }
  const std::uint32_t chosen = rec.chosen;
  s.logs.menus.push_back(std::move(rec));
  if (chosen != 0 && (how.flags & kTpmReturnCmd) == 0) {
    s.logs.posts.push_back({how.owner, kWmCommand, chosen, 0});
    if (auto* q = detail::queue_of(s, owner->thread)) {
      q->posted.push_back(Message{how.owner, kWmCommand, chosen, 0, s.tick(), s.cursor});
      s.bump();
    }
  }
  return chosen;
}

}  // namespace tw::platform
