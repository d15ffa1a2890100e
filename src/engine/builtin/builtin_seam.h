// The actions the engine carries out or drops itself before the host runs
// anything: "tracewhirl.disable_here" (edits config.json), window operations
// over the desktop, and "tracewhirl.cheatsheet" (opens the gesture list).
#pragma once

#include <cstdint>
#include <optional>

#include "core/config/config/action.h"
#include "core/gesture/target/target_window.h"
#include "core/action/vars/expand.h"
#include "engine/state/engine.h"

namespace tw::engine {

inline constexpr std::uint64_t kUnavailableNoticeMs = 1500;
inline constexpr std::uint64_t kDisabledNoticeMs = 2500;

// Whether `action` needs a window to act on (a window operation, or a preset
// that closes, kills, minimises, pins or maximises): dropped over the
// desktop. Any thread.
bool needs_a_window(const config::Action& action);

// Runs what the engine does itself and gives back what is left for the
// host's run_action (nothing: dealt with or dropped). Engine thread only;
// disabling reads and saves config.json synchronously.
[[nodiscard]] std::optional<config::Action> handle_builtin_action(
    Engine& engine, config::Action action, const std::optional<TargetWindow>& target,
    const vars::Variables& variables, std::int32_t x, std::int32_t y);

}  // namespace tw::engine
