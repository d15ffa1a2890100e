// What the hook benchmarks share: an idle engine behind the slot (the
// desktop under them: support/bench_desktop.h).
#pragma once

namespace tw::bench {

// Starts this thread's hook state and puts an engine with the default
// configuration and a recording host behind the slot; false when it cannot
// be made.
bool start_idle_engine();

}  // namespace tw::bench
