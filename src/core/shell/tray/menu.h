// The tray menu as data: which rows the right-click menu shows for a state,
// in order, with their command ids, texts and check marks. Building and
// tracking the system menu is the Windows side's job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::tray {

// WM_COMMAND ids of the tray menu.
enum class MenuCommand : std::uint16_t {
  kTogglePause = 1,
  kQuit = 2,
  kSettings = 3,
  kOpenFolder = 4,
  kAutostart = 5,
  kAbout = 6,  // the update row: opens the settings program at its about page
  kRestart = 7,
  kLabsPause = 8,
  kPetMove = 9,
  kPetHide = 10,
  kFloater = 11,
};

// What the menu depends on, read when the user right-clicks.
struct MenuState {
  std::optional<std::string> update_version;  // an update is known
  bool labs_running = false;
  bool labs_paused = false;
  std::optional<std::string> pet_label;  // a desktop pet exists: its item's text
  bool pet_hidden = false;
  bool floater_feature_on = false;
  bool floater_shown = false;
  bool paused = false;  // the engine could be read and is paused
  bool autostart_on = false;
};

struct MenuRow {
  std::optional<MenuCommand> command;  // none for a separator
  std::string text;                    // translated; empty for a separator
  bool checked = false;

  bool is_separator() const { return !command.has_value(); }
  friend bool operator==(const MenuRow&, const MenuRow&) = default;
};

// The rows for `state` in the active language, top to bottom.
[[nodiscard]] std::vector<MenuRow> build_menu(const MenuState& state);

}  // namespace tw::tray
