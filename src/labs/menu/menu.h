// The labs' rows of the tray menu and the commands behind them, and the pet's
// context menu: its items and what a chosen item changes. Engine thread (the
// tray window); the flags it sets are read by the labs thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error/error.h"
#include "core/config/config/config.h"
#include "core/config/store/store.h"
#include "core/shell/tray/menu.h"

namespace tw::labs {

// What the tray's labs rows show (tray::build_menu makes them).
struct LabsMenuState {
  bool running = false;
  bool paused = false;
  bool pet_enabled = false;
  bool pet_hidden = false;
  std::string pet_label{};  // pet_toggle_label()
};
LabsMenuState labs_menu_state();

// The translation of "labs.show_pet" while the pet is hidden, else of
// "labs.hide_pet".
std::string pet_toggle_label();

// kLabsPause flips labs_paused and bumps labs_state; kPetMove sets
// pet_move_requested; kPetHide, with the pet enabled, flips pet_hidden and
// clears pet_move_requested. Other commands are not the labs'.
void labs_tray_command(tray::MenuCommand command);

enum class PetMenuKind : std::uint8_t {
  kCharacter = 0,
  kBoardSkin = 1,
  kShowKeys = 2,
  kShowMouse = 3,
  kShowPad = 4,
  kHidePet = 5,  // for now; the configuration is not touched
  kDisablePet = 6,
};

struct PetMenuItem {
  PetMenuKind kind = PetMenuKind::kCharacter;
  std::string value{};  // character or skin id; empty for other kinds
  std::string label{};  // translated
  std::string group{};  // translated submenu title; empty: top level
  bool checked = false;
  bool separator_before = false;

  friend bool operator==(const PetMenuItem&, const PetMenuItem&) = default;
};

// The characters by series (dolls, variants, cats, dogs, friends), the
// keyboard skins, then kinds 2 to 6, checked by `settings`. A separator goes
// before the first top-level item after a submenu and before kind 5. When
// the manifest cannot be read, only kinds 2 to 6 (logged).
std::vector<PetMenuItem> pet_menu_items(const config::Settings& settings);

// Kind 5 hides the pet for now. Else reads `config_path`, and unless the pet
// is disabled there, sets the character or skin, flips the toggle or
// disables the pet and writes it back. The store's error when reading or
// writing fails (the file unchanged).
[[nodiscard]] Result<void> apply_pet_menu_item(const PetMenuItem& item,
                                               const std::filesystem::path& config_path,
                                               const store::StoreIo& io = {});

}  // namespace tw::labs
