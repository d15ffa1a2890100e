// Start-up of the built tracewhirl executable: from spawn to exit of a
// one-shot command, the fixed cost every mode pays before its own work.
#include <benchmark/benchmark.h>

#include "e2e/program_run.h"

namespace {

void BM_StartToHelp(benchmark::State& state) {
  const tw::e2e::TempHome home;
  for (auto _ : state) {
    const tw::e2e::ProgramRun run = tw::e2e::run_program({"--help"}, home);
    if (run.exit_code != 0) state.SkipWithError("tracewhirl --help failed");
    benchmark::DoNotOptimize(run.out.size());
  }
}
// The child's time is not the caller's CPU time: measure the wall clock.
BENCHMARK(BM_StartToHelp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
