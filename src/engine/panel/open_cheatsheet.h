// Opening the gesture list from the "tracewhirl.cheatsheet" preset.
#pragma once

#include <cstdint>
#include <optional>

#include "core/action/vars/expand.h"
#include "core/gesture/target/target_window.h"
#include "engine/state/engine.h"

namespace tw::engine {

inline constexpr std::uint64_t kCheatsheetEmptyNoticeMs = 1600;

// Shows the gestures that work at `target` next to the cursor, replacing a
// list already open; without any, a notice instead. (x, y) and `variables`
// are kept for the action of the row the user chooses.
void open_cheatsheet(Engine& engine, const std::optional<TargetWindow>& target,
                     const vars::Variables& variables, std::int32_t x, std::int32_t y);

}  // namespace tw::engine
