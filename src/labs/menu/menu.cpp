/*
 * Links the tray rows and the pet's context menu to the two places where labs state lives. The
 * flags from labs_flags() change at once and are not saved here, while the pet's settings live in
 * the configuration file. pet_menu_items builds the context menu from a settings snapshot, and the
 * chosen item's kind and value are what apply_pet_menu_item acts on. That function reads the file
 * afresh and does not rely on the snapshot.
 */
#include "labs/menu/menu.h"

#include <array>
#include <string_view>

#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "labs/builtin/manifest.h"
#include "labs/runtime/flags.h"

namespace tw::labs {

namespace {

struct Series {
  std::string_view id;
  std::string_view group_key;
};
// The order here is the order in which the character groups enter the menu.
constexpr std::array kSeries{
    Series{"dolls", "labs.dolls"}, Series{"variants", "labs.variants"}, Series{"cats", "labs.cats"},
    Series{"dogs", "labs.dogs"},   Series{"friends", "labs.friends"},
};

struct Toggle {
  PetMenuKind kind;
  std::string_view label_key;
};
// Order matters: the first element is the one that gets a separator after the submenus.
constexpr std::array kTopLevel{
    Toggle{PetMenuKind::kShowKeys, "labs.show_keys"},
    Toggle{PetMenuKind::kShowMouse, "labs.show_mouse"},
    Toggle{PetMenuKind::kShowPad, "labs.show_pad"},
    Toggle{PetMenuKind::kHidePet, "labs.hide_pet"},
    Toggle{PetMenuKind::kDisablePet, "labs.disable_pet"},
};

// Kinds that are actions or submenu entries have no on state here and give false. Every kind is
// listed without a default, so a compiler can warn when a new one is added.
bool toggle_on(PetMenuKind kind, const config::PetSettings& pet) {
  switch (kind) {
    case PetMenuKind::kShowKeys:
      return pet.show_keys;
    case PetMenuKind::kShowMouse:
      return pet.show_mouse;
    case PetMenuKind::kShowPad:
      return pet.show_pad;
    case PetMenuKind::kCharacter:
    case PetMenuKind::kBoardSkin:
    case PetMenuKind::kHidePet:
    case PetMenuKind::kDisablePet:
      return false;
  }
  return false;
}

}  // namespace

LabsMenuState labs_menu_state() {
  const LabsFlags& flags = labs_flags();
  return {.running = flags.labs_running,
          .paused = flags.labs_paused,
          .pet_enabled = flags.pet_enabled,
          .pet_hidden = flags.pet_hidden,
          .pet_label = pet_toggle_label()};
}

std::string pet_toggle_label() {
  return i18n::translate(labs_flags().pet_hidden ? "labs.show_pet" : "labs.hide_pet");
}

void labs_tray_command(tray::MenuCommand command) {
  LabsFlags& flags = labs_flags();
  switch (command) {
    case tray::MenuCommand::kLabsPause:
      (void)flags.toggle_paused();
      flags.bump_state();
      return;
    case tray::MenuCommand::kPetMove:
      flags.pet_move_requested = true;
      return;
    case tray::MenuCommand::kPetHide:
      // Without an enabled pet there is nothing to hide, and flipping the flag would make the pet
      // start out hidden once enabled.
      if (!flags.pet_enabled) return;
      flags.pet_hidden = !flags.pet_hidden;
      // Dropped in both directions, so a move asked for earlier does not begin when the pet is
      // shown again.
      flags.pet_move_requested = false;
      return;
    case tray::MenuCommand::kTogglePause:
    case tray::MenuCommand::kQuit:
    case tray::MenuCommand::kSettings:
    case tray::MenuCommand::kOpenFolder:
    case tray::MenuCommand::kAutostart:
    case tray::MenuCommand::kAbout:
    case tray::MenuCommand::kRestart:
    case tray::MenuCommand::kFloater:
      return;
  }
}

std::vector<PetMenuItem> pet_menu_items(const config::Settings& settings) {
  const config::PetSettings& pet = settings.labs.pet;
  std::vector<PetMenuItem> items;
  if (const auto manifest = built_in_manifest(); manifest) {
    std::vector<LabsMenuEntry> entries;
    for (const Series& series : kSeries) {
      character_entries(entries, **manifest, series.id, series.group_key);
    }
    board_entries(entries, **manifest);
    for (LabsMenuEntry& entry : entries) {
      const bool character = entry.kind == LabsMenuKind::kCharacter;
      // Must be worked out before `entry.id` is moved from below. Characters and skins are
      // compared with different settings, so equal ids in the two lists do not check each other.
      const bool current = entry.id == (character ? pet.character : pet.board);
      items.push_back({.kind = character ? PetMenuKind::kCharacter : PetMenuKind::kBoardSkin,
                       .value = std::move(entry.id),
                       .label = std::move(entry.label),
                       .group = std::move(entry.group_label),
                       .checked = current});
    }
  } else {
    log_line(logtext::labs::kPetMenuWithoutManifest, manifest.error().text());
  }
  // False when the manifest failed or gave no entries; the menu then starts with the toggles and
  // needs no leading separator.
  const bool after_submenu = !items.empty();
  for (const Toggle& toggle : kTopLevel) {
    const bool first = toggle.kind == kTopLevel.front().kind;
    // `value` and `group` stay empty, which puts these items at the top level.
    items.push_back(
        {.kind = toggle.kind,
         .label = i18n::translate(toggle.label_key),
         .checked = toggle_on(toggle.kind, pet),
         .separator_before = (first && after_submenu) || toggle.kind == PetMenuKind::kHidePet});
  }
  return items;
}

Result<void> apply_pet_menu_item(const PetMenuItem& item, const std::filesystem::path& config_path,
                                 const store::StoreIo& io) {
  LabsFlags& flags = labs_flags();
  // Handled before any file access, so hiding works even when the configuration cannot be read.
  // Unlike the tray's kPetHide, this only hides and never shows.
  if (item.kind == PetMenuKind::kHidePet) {
    flags.pet_hidden = true;
    flags.pet_move_requested = false;
    return {};
  }
  // Read again rather than taken from the menu's snapshot, so settings saved while the menu was
  // open are kept.
  auto config = store::read_config(config_path, io);
  if (!config) return std::unexpected(config.error());
  config::PetSettings& pet = config->settings.labs.pet;
  // Counts as success, with nothing written.
  if (!pet.enabled) return {};
  switch (item.kind) {
    case PetMenuKind::kCharacter:
      pet.character = item.value;
      break;
    case PetMenuKind::kBoardSkin:
      pet.board = item.value;
      break;
    case PetMenuKind::kShowKeys:
      // Flips the stored value, not the item's check mark: if the menu showed it on but the file
      // now says off, choosing it turns it on.
      pet.show_keys = !pet.show_keys;
      break;
    case PetMenuKind::kShowMouse:
      pet.show_mouse = !pet.show_mouse;
      break;
    case PetMenuKind::kShowPad:
      pet.show_pad = !pet.show_pad;
      break;
    case PetMenuKind::kDisablePet:
      pet.enabled = false;
      break;
    case PetMenuKind::kHidePet:
      break;  // handled above
  }
  return store::write_config(config_path, *config, io);
}

}  // namespace tw::labs
