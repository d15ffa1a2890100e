// Counting a fired binding on the engine thread (record_usage): the scope
// of the last binding (20 scopes of 30 bindings, 5 of 20, 1 of 1) and
// the hand-off to the statistics thread, which counts and saves to a
// temporary folder meanwhile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/stats/record_usage.h"
#include "engine/stats/stats_thread.h"
#include "engine/support/engine_rig.h"
#include "support/temp_dir.h"

namespace {

using tw::engine::testing::EngineRig;

tw::config::Config many_scopes(int scopes, int bindings) {
  tw::config::Config config;
  for (int s = 0; s < scopes; ++s) {
    tw::config::Scope scope;
    scope.id = fmt::format("app-{}", s);
    for (int b = 0; b < bindings; ++b) {
      tw::config::Binding binding;
      binding.id = fmt::format("b{:012x}", s * 100 + b);
      binding.name = fmt::format("binding {}", b);
      scope.bindings.push_back(std::move(binding));
    }
    config.scopes.push_back(std::move(scope));
  }
  return config;
}

void BM_RecordUsage(benchmark::State& state) {
  const tw::testing::TempDir folder;
  if (folder.path().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    EngineRig rig;
    rig.build(many_scopes(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
              folder / "config.json");
    rig->target = tw::TargetWindow{"Editor", "C:\\Apps\\Editor.exe", 1, 2, false, false};
    const tw::config::Binding last = rig->config.scopes.back().bindings.back();
    rig.log->muted = true;  // the fake host would note every clock read
    for (auto _ : state) tw::engine::record_usage(*rig, last);
  }
  (void)tw::engine::stop_stats(std::chrono::milliseconds(2000));
}
// Scopes, bindings per scope; the fired binding is the last one.
BENCHMARK(BM_RecordUsage)->Args({20, 30})->Args({5, 20})->Args({1, 1});

}  // namespace

BENCHMARK_MAIN();
