// Counting a fired binding on the engine thread (record_usage): the scope
// walk over 20 scopes of 30 bindings and the hand-off to the statistics
// thread, which counts and saves to a temporary folder meanwhile.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/stats/record_usage.h"
#include "engine/stats/stats_thread.h"
#include "support/engine_rig.h"

namespace {

using tw::engine::testing::EngineRig;

tw::config::Config many_scopes() {
  tw::config::Config config;
  for (int s = 0; s < 20; ++s) {
    tw::config::Scope scope;
    scope.id = fmt::format("app-{}", s);
    for (int b = 0; b < 30; ++b) {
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
  std::string folder = (std::filesystem::temp_directory_path() / "tw-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    EngineRig rig;
    rig.build(many_scopes(), std::filesystem::path(folder) / "config.json");
    rig->target = tw::TargetWindow{"Editor", "C:\\Apps\\Editor.exe", 1, 2, false, false};
    const tw::config::Binding last = rig->config.scopes.back().bindings.back();
    std::size_t n = 0;
    for (auto _ : state) {
      tw::engine::record_usage(*rig, last);
      if (++n % 4096 == 0) {
        state.PauseTiming();
        rig.log->clear();  // the fake host notes every call
        state.ResumeTiming();
      }
    }
  }
  (void)tw::engine::stop_stats(std::chrono::milliseconds(2000));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordUsage);

}  // namespace

BENCHMARK_MAIN();
