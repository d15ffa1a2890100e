// What the labs loop benchmarks need of the desktop under them
// (support/bench_desktop.h) besides its monitor.
#pragma once

#include <memory>

namespace tw::bench {

// Puts a shell's desktop window (class "Progman") in front, as on a user's
// screen where the pet shows: the system's own when a shell runs, else one
// of ours, kept while the value lives.
std::shared_ptr<void> stage_labs_desktop(const std::shared_ptr<void>& desktop);

}  // namespace tw::bench
