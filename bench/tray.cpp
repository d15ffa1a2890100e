// One 250 ms tick of the control window with an idle engine behind the
// slot, on the simulated desktop or the system's (support/bench_desktop.h): the update notice
// check, the engine's tick, the hook health check (hooks installed) and the key recorder's owner
// check.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/call_log.h"
#include "engine/support/fake_host.h"
#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "support/bench_desktop.h"
#include "support/fake_env.h"
#include "win/hooks/hooks.h"
#include "win/tray/control_window.h"

namespace {

namespace p = tw::platform;

void BM_TrayTickIdleEngine(benchmark::State& state) {
  const auto desktop = tw::bench::open_bench_desktop();
  tw::win::begin_hook_thread(p::desktop_clock());
  auto log = std::make_shared<tw::engine::testing::CallLog>();
  auto engine =
      tw::engine::new_engine({}, std::nullopt, std::make_unique<tw::engine::testing::FakeHost>(log),
                             p::desktop_clock(), tw::testing::fake_env({}));
  if (!engine || !tw::win::create_control_window(true, "^%p", std::nullopt) ||
      !tw::win::install_hooks()) {
    state.SkipWithError("no engine, control window or hooks");
    return;
  }
  tw::engine::install_engine(std::move(*engine));
  const p::Window window = tw::win::control_window();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        tw::win::control_window_proc(window, p::kWmTimer, tw::win::kTickTimer, 0));
  }
  tw::win::remove_hooks();
  tw::win::remove_tray_icon(true);
  // The next run's window takes the hotkey again.
  (void)p::destroy_window(window);
}
BENCHMARK(BM_TrayTickIdleEngine);

}  // namespace

BENCHMARK_MAIN();
