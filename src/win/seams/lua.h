// Lua actions as the executor starts them; replaced by the Windows Lua host
// of src/win/lua (over the runner in src/lua) when it lands. Until then a
// script is logged as unable to run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/gesture/target/target_window.h"

namespace tw::win {

// Runs a Lua action's code for the target on a thread of its own: logs that
// scripts cannot run.
void run_lua_action(std::string code, const std::optional<TargetWindow>& target, std::int32_t x,
                    std::int32_t y);

}  // namespace tw::win
