// Where firing meets the engine's built-in actions. Not built yet: every
// action goes on to the host.
#pragma once

#include <cstdint>
#include <optional>

#include "core/config/action.h"
#include "core/target/target_window.h"
#include "core/vars/expand.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Runs what the engine does itself and gives back what is left for the
// host's run_action (nothing: dealt with). Gives every action back yet.
[[nodiscard]] std::optional<config::Action> handle_builtin_action(
    Engine& engine, config::Action action, const std::optional<TargetWindow>& target,
    const vars::Variables& variables, std::int32_t x, std::int32_t y);

}  // namespace tw::engine
