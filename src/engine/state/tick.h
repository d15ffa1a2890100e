// The engine's periodic tick, driven by the tray window's timer: the idle
// working-set trim, the newest queued notice, and label expiry.
#pragma once

#include <chrono>

#include "engine/state/engine.h"

namespace tw::engine {

// Idle longer than this (strictly) with no label deadline pending trims once.
inline constexpr std::chrono::seconds kIdleTrimAfter{3};

// One tick at the engine clock's now. Engine thread only.
void engine_tick(Engine& engine);

}  // namespace tw::engine
