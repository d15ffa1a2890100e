// The desktop the benchmarks of the platform's users run on, one per system.
#pragma once

#include <memory>

namespace tw::bench {

// The desktop while the value lives: the simulated one with a 1920 × 1080
// monitor (Linux), the system's own (Windows; under Wine, run the program
// through cmake/wine-desktop.sh, whose desktop has a shell and hooks that
// see input).
std::shared_ptr<void> open_bench_desktop();

}  // namespace tw::bench
