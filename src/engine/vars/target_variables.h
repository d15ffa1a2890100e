// The variables an action gets about its target window and the pointer
// (TW_PID, TW_EXE, TW_APP_NAME, TW_WID, TW_WIN_NAME, TW_MOUSE_X, TW_MOUSE_Y,
// TW_MOUSE_Y_FLIP, TW_TARGET_MODE). The gesture's box is added at firing.
#pragma once

#include <cstdint>

#include "core/action/vars/expand.h"
#include "engine/state/engine.h"

namespace tw::engine {

// The map for the engine's current target and the pointer at (x, y).
// TW_WIN_NAME and TW_EXE carry outside text unchanged: whoever puts them in
// a command line quotes them there. TW_MOUSE_Y_FLIP is the overlay's height
// minus y, whatever the overlay's own y origin. Engine thread only.
vars::Variables build_target_variables(Engine& engine, std::int32_t x, std::int32_t y);

}  // namespace tw::engine
