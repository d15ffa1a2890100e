// The floater button as the hooks, the tray and the engine start ask for it;
// replaced by src/win/floater when it lands. Until then each answer is the
// one of "no floater".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/config/config/config.h"
#include "engine/input/input_event.h"

namespace tw::win {

enum class FloaterVisibility : std::uint8_t { kShow, kHide, kToggle };

// Shows, moves or hides the floater for the configuration's settings: at the
// engine's start and after each reload (engine thread). No floater: nothing.
void apply_floater_settings(const config::Config& config,
                            const std::optional<std::filesystem::path>& config_path);

// Whether the floater feature is on and whether the floater shows: neither.
bool floater_feature_on();
bool floater_shown();
// Shows, hides or toggles the floater: there is none to show.
void set_floater_hidden(FloaterVisibility how);

// Whether the shown floater takes this mouse event, so the engine does not
// see it: never.
bool floater_claims_event(const engine::InputEvent& event);

}  // namespace tw::win
