// Opening the gesture list panel from the "tracewhirl.cheatsheet" preset.
// The panel's model comes with the gesture list; until then opening it does
// nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "core/gesture/target/target_window.h"
#include "core/action/vars/expand.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Opens the gesture list for `target` at (x, y) with the gesture's variables.
void open_cheatsheet(Engine& engine, const std::optional<TargetWindow>& target,
                     const vars::Variables& variables, std::int32_t x, std::int32_t y);

}  // namespace tw::engine
