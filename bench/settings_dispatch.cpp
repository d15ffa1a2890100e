// The settings program's spine: one synchronous invoke through the
// in-process shell and the dispatch, and the start of the program up to its
// running loop (the window set up, before the delayed show).
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "core/base/json/value.h"
#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "settings/app/program_state.h"
#include "settings/app/settings_program.h"
#include "settings/dispatch/dispatch.h"
#include "settings/shell/in_process_shell.h"

namespace tw::settings {
namespace {

void BM_SyncInvoke(benchmark::State& state) {
  platform::sim::Desktop sim;
  InProcessShell shell;
  ProgramState program;
  CurrentCommand current(platform::desktop_clock());
  Dispatcher dispatcher(shell, program, current);
  // shell.run occupies this thread until close_main, leaving the benchmark thread free to invoke.
  // The handler captures the dispatcher by reference, so the thread must be joined before these
  // locals go.
  std::thread loop([&] {
    (void)shell.run({.paths = AppPaths{"config.json"},
                     .invoke = [&](Invoke& invoke) { return dispatcher.handle(invoke); }});
  });
  // There is no early return here: a skipped state runs no iterations, and control still reaches
  // the join, without which destroying the thread would terminate the process.
  if (!shell.wait_running()) state.SkipWithError("the shell did not run");
  for (auto _ : state) {
    Answer a = shell.invoke_and_wait("take_about_request", json::Value::Object{});
    benchmark::DoNotOptimize(a);
  }
  shell.close_main();
  loop.join();
}
// The command is handled on the loop thread, so the benchmark thread's CPU time would miss it;
// wall time includes it.
BENCHMARK(BM_SyncInvoke)->UseRealTime();

void BM_StartToRunningLoop(benchmark::State& state) {
  platform::sim::Desktop sim;
  for (auto _ : state) {
    SettingsProgram program;
    // Timing starts after the program is constructed and ends once wait_running returns, so thread
    // creation counts but construction, closing and joining do not.
    const auto started = std::chrono::steady_clock::now();
    std::thread run(
        [&] { (void)program.run({.config_path = "config.json", .args = {"settings"}}); });
    InProcessShell* shell = program.wait_running();
    const auto ready = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(ready - started).count());
    if (shell == nullptr) state.SkipWithError("the program did not run");
    if (shell != nullptr) shell->close_main();
    run.join();
  }
}
BENCHMARK(BM_StartToRunningLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw::settings

BENCHMARK_MAIN();
