// Counts heap allocations in the matching benchmarks, so a benchmark can
// report allocations per call beside its time.
#pragma once

#include <cstdint>

namespace tw::bench {

// Allocations made by operator new since the program started.
std::uint64_t allocation_count();

}  // namespace tw::bench
