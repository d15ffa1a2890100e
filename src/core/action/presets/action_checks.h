// The executor's questions of an action (vars/action_checks.h) with presets
// expanded through this catalog.
#pragma once

#include <cstdint>

#include "core/config/config/action.h"
#include "core/action/vars/action_checks.h"

namespace tw::presets {

// Whether running `action` needs %TW_SELECTED_TEXT%.
bool uses_selected_text(const config::Action& action, std::uint8_t platform, std::uint8_t language);

// Copy, cut or other, for an action fired while a mouse button is held.
vars::ClipboardIntent classify_clipboard_action(const config::Action& action, std::uint8_t platform,
                                                std::uint8_t language);

}  // namespace tw::presets
