// The mouse hook callback on WM_MOUSEMOVE against the simulated desktop: a
// marked event (passes at once) and a move with an idle engine behind the
// slot. "allocs" counts operator new calls per callback (matching_alloc.cpp).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/call_log.h"
#include "engine/support/fake_host.h"
#include "matching_alloc.h"
#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "support/fake_env.h"
#include "win/hooks/hook_event.h"
#include "win/hooks/hooks.h"

namespace {

namespace p = tw::platform;

void run_moves(benchmark::State& state, std::uint64_t extra_info) {
  p::sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  tw::win::begin_hook_thread(tw::real_clock());
  auto log = std::make_shared<tw::engine::testing::CallLog>();
  auto engine =
      tw::engine::new_engine({}, std::nullopt, std::make_unique<tw::engine::testing::FakeHost>(log),
                             p::desktop_clock(), tw::testing::fake_env({}));
  if (!engine) {
    state.SkipWithError("no engine");
    return;
  }
  tw::engine::install_engine(std::move(*engine));
  p::MouseHookData data{.pt = {100, 100}, .extra_info = extra_info};
  const std::uint64_t before = tw::bench::allocation_count();
  for (auto _ : state) {
    data.pt.x = (data.pt.x + 1) % 1900;
    benchmark::DoNotOptimize(
        tw::win::mouse_hook_proc(0, p::kWmMouseMove, reinterpret_cast<p::LParam>(&data)));
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(tw::bench::allocation_count() - before) /
                         static_cast<double>(state.iterations()));
}

void BM_MouseHookMarkedMove(benchmark::State& state) {
  run_moves(state, tw::win::kInjectedMarker);
}
BENCHMARK(BM_MouseHookMarkedMove);

void BM_MouseHookIdleEngineMove(benchmark::State& state) {
  run_moves(state, 0);
}
BENCHMARK(BM_MouseHookIdleEngineMove);

}  // namespace

BENCHMARK_MAIN();
