// Where the tray meets units of other parts that are not built yet: the
// settings program's key recorder, the labs overlays and desktop pet, and
// the floater. Each gives the answer of "not there".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config/config.h"
#include "core/base/error/error.h"

namespace tw::win {

// ---- the settings program's key recorder ----
// Starts (true) or stops (false) a recording; logs the start. Until the
// recorder lands this only remembers whether one runs.
void start_hotkey_recording(bool on);
// Ends a recording at once (its owner has gone).
void stop_recording();
// The recording's current result for the settings program: nothing yet, 0.
std::int64_t hotkey_recording_result();
// Whether a recording runs.
bool hotkey_recording_running();

// ---- labs overlays and the desktop pet ----
struct LabsMenuState {
  bool running = false;
  bool paused = false;
  bool pet_exists = false;
  bool pet_hidden = false;
  std::string pet_label{};  // the pet row's text
};
// No labs runtime yet: nothing runs, no pet.
LabsMenuState labs_menu_state();
// Tray commands 8 (pause), 9 (pet move) and 10 (pet hide); nothing yet.
void labs_tray_command(std::uint16_t id);

// One row of the desktop pet's menu.
struct PetMenuItem {
  std::uint8_t kind = 1;  // 1..7
  std::string value{};
  std::string label{};
  std::string group{};  // consecutive items of one group share a submenu
  bool checked = false;
  bool separator_before = false;
};
// No pet yet: no items.
std::vector<PetMenuItem> pet_menu_items(const config::Settings& settings);
// Writes the chosen item into the configuration file; no pet yet: an error.
[[nodiscard]] Result<void> apply_pet_menu_item(const PetMenuItem& item,
                                               const std::filesystem::path& config_path);

// ---- the floater ----
enum class FloaterVisibility : std::uint8_t { kShow, kHide, kToggle };
// Whether the floater feature is on and whether the floater shows; off yet.
bool floater_feature_on();
bool floater_shown();
void set_floater_hidden(FloaterVisibility how);
void apply_floater_settings(config::Config config,
                            const std::optional<std::filesystem::path>& config_path);

}  // namespace tw::win
