// The floater button: a small always-on-top button on the engine thread.
// Pressing it and moving out starts a gesture as if its mouse button were
// held; a long press moves it; a long press without moving, or a right
// click, opens its menu. One per engine thread, absent while the feature is
// off; every function here runs on that thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/config/config/config.h"
#include "engine/input/input_event.h"

namespace tw::win {

enum class FloaterVisibility : std::uint8_t { kShow, kHide, kToggle };

// Makes, moves, redraws or destroys the floater for the configuration's
// settings: at the engine's start and after each reload. Settings arriving
// during a press, drag or stroke wait for the next call.
void apply_floater_settings(const config::Config& config,
                            const std::optional<std::filesystem::path>& config_path);

// Whether the feature is on, and whether the floater is not hidden.
bool floater_feature_on();
bool floater_shown();
// Hiding lasts until shown again or the feature is switched off; it is never
// stored. With the feature off: the "labs.floater_off" notice.
void set_floater_hidden(FloaterVisibility how);

// Asked by the mouse hook before the engine: true when the event belongs to
// the shown floater (a left or right press on it, the release of a claimed
// press, moves while the left press lasts), so the engine does not see it.
bool floater_claims_event(const engine::InputEvent& event);

}  // namespace tw::win
