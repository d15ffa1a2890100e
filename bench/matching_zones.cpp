// Edge-zone lookup over three monitors, as on every pointer move while edge
// triggers exist.
#include <array>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "core/gesture/zones/edge_zones.h"
#include "matching_alloc.h"

namespace {

using tw::zones::Rect;

// Three monitors in a row, the right one lower and smaller.
constexpr std::array<Rect, 3> kMonitors{{
    {-1920, 0, 1920, 1080},
    {0, 0, 2560, 1440},
    {2560, 200, 1280, 1024},
}};

// Points spread over edges, corners, shared edges, gaps and the middle.
constexpr std::array<std::array<std::int32_t, 2>, 8> kPoints{{
    {-1920, 0},
    {1280, 0},
    {2559, 700},
    {3839, 1223},
    {1280, 720},
    {3000, 100},
    {-5, 1079},
    {2559, 1439},
}};

void BM_EdgeZoneAt(benchmark::State& state) {
  std::size_t i = 0;
  const std::uint64_t before = tw::bench::allocation_count();
  for (auto _ : state) {
    const auto& p = kPoints[i++ % kPoints.size()];
    benchmark::DoNotOptimize(tw::zones::edge_zone_at(p[0], p[1], kMonitors));
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(tw::bench::allocation_count() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EdgeZoneAt);

}  // namespace
