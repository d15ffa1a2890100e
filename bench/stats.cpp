// Usage statistics as the statistics thread handles them: a year of daily
// counts for 60 bindings over 12 programs, read from and written back to the
// compact text of stats.json (the whole file is rewritten on every save).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "core/shell/stats/stats.h"

namespace {

using tw::stats::Stats;

Stats year_of_use() {
  Stats stats;
  for (int d = 0; d < 365; ++d) {
    auto& day = stats.days[fmt::format("2025-{:02}-{:02}", d / 31 + 1, d % 31 + 1)];
    for (int b = 0; b < 60; b += 1 + d % 3) {
      day.bindings[fmt::format("b{:012x}", 0xabc000 + b)] = static_cast<std::uint32_t>(b + d);
    }
    for (int a = 0; a < 12; ++a)
      day.apps[fmt::format("程序{}.exe", a)] = static_cast<std::uint32_t>(a * 7);
    day.hours.assign(24, static_cast<std::uint32_t>(d));
  }
  for (int b = 0; b < 60; ++b) {
    stats.bindings[fmt::format("b{:012x}", 0xabc000 + b)] = {
        fmt::format("复制 {}", b),
        b % 2 ? std::optional<std::string>("builtin.binding.copy") : std::nullopt, "global"};
  }
  return stats;
}

const Stats& stats() {
  static const Stats kStats = year_of_use();
  return kStats;
}
const std::string& text() {
  static const std::string kText = tw::stats::stats_to_json(stats());
  return kText;
}

void BM_ParseStats(benchmark::State& state) {
  for (auto _ : state) {
    auto parsed = tw::stats::parse_stats(text());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
  state.counters["file_bytes"] = static_cast<double>(text().size());
}
BENCHMARK(BM_ParseStats)->Unit(benchmark::kMillisecond);

void BM_WriteStats(benchmark::State& state) {
  for (auto _ : state) {
    auto written = tw::stats::stats_to_json(stats());
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}
BENCHMARK(BM_WriteStats)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
