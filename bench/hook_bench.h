// What the hook benchmarks share: the desktop under them, one per system,
// and an idle engine behind the slot.
#pragma once

#include <memory>

namespace tw::bench {

// The desktop the benchmarks run on while the value lives: the simulated one
// with a 1920 × 1080 monitor (Linux), the system's own (Windows).
std::shared_ptr<void> open_hook_desktop();

// Starts this thread's hook state and puts an engine with the default
// configuration and a recording host behind the slot; false when it cannot
// be made.
bool start_idle_engine();

}  // namespace tw::bench
