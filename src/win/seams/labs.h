// The labs runtime (key visualiser and desktop pet) as the hooks, the host
// and the tray reach it; replaced by src/labs when it lands. Until then
// nothing runs: no input feed starts, actions are dropped, and there is no pet.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/action/vars/expand.h"
#include "core/base/error/error.h"
#include "core/config/config/action.h"
#include "core/config/config/config.h"
#include "core/config/config/mouse_button.h"
#include "core/gesture/target/target_window.h"

namespace tw::win {

// ---- the input feed ----
struct LabsKey {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  bool extended = false;
  bool down = false;
  bool repeat = false;
  bool injected = false;
  friend bool operator==(const LabsKey&, const LabsKey&) = default;
};
struct LabsButton {
  config::MouseButton button = config::MouseButton::kLeft;
  bool down = false;
  bool injected = false;
  friend bool operator==(const LabsButton&, const LabsButton&) = default;
};
struct LabsWheel {
  std::int32_t step = 0;
  bool injected = false;
  friend bool operator==(const LabsWheel&, const LabsWheel&) = default;
};
struct LabsInput {
  std::variant<LabsKey, LabsButton, LabsWheel> what;
  std::chrono::steady_clock::time_point made{};
};

// The runtime's input queue, handed to start_labs_feed (win/hooks) when the
// runtime starts; until it lands nothing starts the feed.
class LabsInputSink {
 public:
  virtual ~LabsInputSink() = default;
  // Whether the queue takes records now.
  virtual bool input_open() = 0;
  // Takes a record without waiting; a full queue drops it.
  virtual void offer(const LabsInput& record) = 0;
};

// ---- the action feed ----
// Whether the runtime runs and is active, so it sees actions before they
// run: no.
bool labs_takes_actions();
// Hands an action about to run to the runtime (engine thread): dropped.
void report_action_to_labs(const config::Action& action, const std::optional<TargetWindow>& target,
                           const vars::Variables& variables);

// ---- the tray's labs items and the desktop pet's menu ----
struct LabsMenuState {
  bool running = false;
  bool paused = false;
  bool pet_exists = false;
  bool pet_hidden = false;
  std::string pet_label{};  // the pet row's text
};
// Nothing runs, no pet.
LabsMenuState labs_menu_state();
// Tray commands 8 (pause), 9 (pet move) and 10 (pet hide): nothing.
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
// No pet: no items.
std::vector<PetMenuItem> pet_menu_items(const config::Settings& settings);
// Writes the chosen item into the configuration file; no pet: an error.
[[nodiscard]] Result<void> apply_pet_menu_item(const PetMenuItem& item,
                                               const std::filesystem::path& config_path);

}  // namespace tw::win
