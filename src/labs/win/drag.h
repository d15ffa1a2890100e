// Moving the pet with the mouse: a press on the pet window starts a drag,
// the pet follows the pointer as a custom place on the monitor under it, a
// release keeps the place and saves it in config.json, Escape puts it back.
// With click-through the pet takes the mouse only for ten seconds after the
// move command. Labs thread, once per frame.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/base/clock/clock.h"
#include "core/config/config/labs_settings.h"
#include "labs/runtime/monitor.h"
#include "labs/win/window.h"

namespace tw::labs::win {

inline constexpr auto kPetMoveWindow = std::chrono::seconds(10);

struct PetDrag {
  // Present while a drag is active: the place when it started.
  std::optional<std::string> saved_position;
  std::string saved_display;
  config::ScreenOffset saved_offset;
  ScreenPoint press;  // screen point of the press
  float grab_x = 0;   // the press in the window, logical pixels
  float grab_y = 0;
  bool moved = false;  // left the press point by more than 2 pixels
  std::optional<Clock::SteadyTime> move_until;
};

// One frame of dragging for the pet window: takes the inbox's press, follows
// the pointer on `cursor_monitor`, saves a finished move into the
// configuration at `config_path` (when there is one and its pet is
// enabled), and sets whether the window takes the mouse. True while a drag
// is active or the move window is open.
bool pet_interaction(LabsWin& pet, PetDrag& drag, WindowInbox& inbox, config::PetSettings& settings,
                     const std::optional<std::filesystem::path>& config_path,
                     const LabsMonitor& cursor_monitor, ScreenPoint cursor, Clock& clock);

// Ends any drag without saving (the old place back), makes the window
// click-through again and hides it.
void cancel_pet_drag(LabsWin& pet, PetDrag& drag, WindowInbox& inbox,
                     config::PetSettings& settings);

// A pointer position as the pet's logical offset from the work area's
// corner: rounded half away from zero on floats, NaN giving 0, saturating.
config::ScreenOffset pet_offset(ScreenPoint cursor, const LabsMonitor& monitor, float grab_x,
                                float grab_y);

}  // namespace tw::labs::win
