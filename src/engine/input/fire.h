// Firing a recognised binding: releasing held modifiers, counting the use,
// preparing the target and variables (with the stroke's box for drawn
// gestures) and handing the action to the built-ins or the host.
#pragma once

#include "core/config/config/binding.h"
#include "engine/state/engine.h"

namespace tw::engine {

// Fires `binding` (a copy; the configuration may change while it runs).
void fire_binding(Engine& engine, config::Binding binding);

}  // namespace tw::engine
