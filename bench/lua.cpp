// One Lua action's run on the Windows host: a fresh state, `tw` with the
// compatibility names, the top-level code, the entry (which only returns)
// and the close. Each action pays this before its script does anything.

#include <benchmark/benchmark.h>

#include "lua/runner/runner.h"
#include "support/bench_desktop.h"
#include "win/lua_host/lua_host.h"

namespace {

void BM_RunEmptyScript(benchmark::State& state) {
  const auto desktop = tw::bench::open_bench_desktop();
  const tw::lua::ScriptContext context{"notepad.exe", "a.txt - Notepad", "UnderCursor", 100,
                                       200,           0x10010,           4321};
  for (auto _ : state) {
    const bool clean = tw::lua::run_lua_script("function tw_action(pos, hwnd) return hwnd end",
                                               context, tw::win::make_lua_host());
    if (!clean) state.SkipWithError("the script reported");
  }
}
BENCHMARK(BM_RunEmptyScript)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
