// The gesture list's window on the engine thread: it paints the newest model
// the host hands over, once per message-loop turn, and never takes the
// focus; input reaches the list through the engine's hooks.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/shell/cheatsheet/panel_model.h"
#include "win/panel/panel_picture.h"

namespace tw::win {

// Keeps a copy of the model and asks for one paint; shows after within the
// same turn only paint the last one.
void show_panel_window(const cheatsheet::PanelModel& model);
// Hides the window and drops a paint not yet made.
void hide_panel_window();

// The program's description and icon at `icon_side`, read from the file once
// per path and side on this thread.
const ProgramInfo& program_info(std::string_view path, std::int32_t icon_side);

}  // namespace tw::win
