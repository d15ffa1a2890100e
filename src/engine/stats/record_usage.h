// Counting a fired binding: the engine's side of usage statistics, which
// builds one UsageEvent and hands it to the statistics thread without waiting.
#pragma once

#include "core/config/config/binding.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Sends one use of `binding`: the host's local date and hour, the id of the
// first scope (in configuration order) holding a binding of that id, and the
// current target's program. Nothing is sent (and nothing copied) when
// statistics are off or their thread has gone, the host has no local time
// or the binding has no id. Never touches the disk.
void record_usage(Engine& engine, const config::Binding& binding);

}  // namespace tw::engine
