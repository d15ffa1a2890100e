// The mouse hook callback on WM_MOUSEMOVE, called directly with an idle
// engine behind the slot: a marked event (passes at once) and a move the
// engine takes. "allocs" counts operator new calls per callback
// (matching_alloc.cpp). On Windows, hook_win32.cpp also sends marked moves
// through the system's hook.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/call_log.h"
#include "engine/support/fake_host.h"
#include "hook_bench.h"
#include "matching_alloc.h"
#include "platform/clock/desktop_clock.h"
#include "support/bench_desktop.h"
#include "support/fake_env.h"
#include "win/hooks/hook_event.h"
#include "win/hooks/hooks.h"

namespace tw::bench {

bool start_idle_engine() {
  win::begin_hook_thread(real_clock());
  auto log = std::make_shared<engine::testing::CallLog>();
  auto engine =
      engine::new_engine({}, std::nullopt, std::make_unique<engine::testing::FakeHost>(log),
                         platform::desktop_clock(), testing::fake_env({}));
  if (!engine) return false;
  engine::install_engine(std::move(*engine));
  return true;
}

}  // namespace tw::bench

namespace {

namespace p = tw::platform;

// Outside a hook call the platform's call_next_hook has no event to pass on
// and returns at once: what is timed is our code alone.
void run_moves(benchmark::State& state, std::uint64_t extra_info) {
  const auto desktop = tw::bench::open_bench_desktop();
  if (!tw::bench::start_idle_engine()) {
    state.SkipWithError("no engine");
    return;
  }
  p::MouseHookData data{.pt = {100, 100}, .extra_info = extra_info};
  const std::uint64_t before = tw::bench::allocation_count();
  for (auto _ : state) {
    data.pt.x = (data.pt.x + 1) % 1200;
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
