// Start-up of the built tracewhirl executable: from spawn to exit of a
// one-shot command, the fixed cost every mode pays before its own work, and
// from spawn to the engine's "ready" log line with the default configuration.
#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "e2e/program_run.h"

namespace {

using tw::e2e::kEngineReady;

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

// `first_start`: no config.json yet, so the defaults are pruned and saved
// first; otherwise the saved defaults are read back.
void BM_StartToEngineReady(benchmark::State& state) {
  const bool first_start = state.range(0) != 0;
  std::optional<tw::e2e::TempHome> home(std::in_place);
  if (!first_start) {
    tw::e2e::RunningProgram warm_up({}, *home);
    if (!warm_up.wait_for_output(kEngineReady)) state.SkipWithError("the engine did not start");
  }
  for (auto _ : state) {
    if (first_start) {
      state.PauseTiming();
      home.emplace();
      state.ResumeTiming();
    }
    tw::e2e::RunningProgram engine({}, *home);
    if (!engine.wait_for_output(kEngineReady)) state.SkipWithError("the engine did not start");
    state.PauseTiming();
    (void)engine.kill_and_collect();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToEngineReady)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("first_start")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
