// Cost of loading and writing config.json, which bounds the engine's stall
// on a hot reload: the built-in document, and a generated 1 MiB file of
// about 3,000 bindings.
#include <string>

#include <benchmark/benchmark.h>

#include "core/config/schema/default_document.h"
#include "core/config/store/default_config.h"
#include "core/config/store/store.h"

namespace {

std::size_t binding_count(const tw::config::Config& config) {
  std::size_t n = 0;
  for (const auto& s : config.scopes) n += s.bindings.size();
  return n;
}

// Copies of the default global scope, with their ids cleared so loading
// assigns them, until the text reaches 1 MiB (`by_bindings` false) or the
// configuration holds 3,000 bindings (true).
tw::config::Config large_config(bool by_bindings) {
  tw::config::Config config = tw::store::default_config();
  // A copy, not a reference: the loop appends to config.scopes, which may move its elements and
  // leave a reference dangling.
  const tw::config::Scope global = config.scopes.front();
  auto big_enough = [&] {
    // Measuring by size writes out the whole configuration on every check, which gets slower as it
    // grows. The callers do this before their timed loops.
    return by_bindings ? binding_count(config) >= 3000
                       : tw::store::config_to_json(config).size() >= (1u << 20);
  };
  // The target is checked before each copy, so the result passes it by less than one scope, and a
  // configuration already large enough gets no copies. When counting bindings, the loop ends only
  // if the default global scope has at least one.
  for (int i = 0; !big_enough(); ++i) {
    tw::config::Scope copy = global;
    // The counter keeps ids and program names distinct: the first copy is copy-0 for program0.exe.
    copy.id = "copy-" + std::to_string(i);
    copy.kind = tw::config::ScopeKind::kApp;
    // Gives app a value, whatever the global scope held, before the next line writes through it.
    copy.app = tw::config::AppMatch{};
    copy.app->exe = "program" + std::to_string(i) + ".exe";
    for (auto& b : copy.bindings) b.id.clear();
    config.scopes.push_back(std::move(copy));
  }
  return config;
}

void BM_ParseDefaultDocument(benchmark::State& state) {
  const std::string_view text = tw::schema::default_config_text();
  for (auto _ : state) {
    auto config = tw::store::parse_config(text);
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDefaultDocument)->Unit(benchmark::kMicrosecond);

void BM_ParseLargeConfig(benchmark::State& state) {
  const tw::config::Config config = large_config(state.range(0) != 0);
  const std::string text = tw::store::config_to_json(config);
  // Counted in the configuration that was written out, not in the parsed result.
  const std::size_t bindings = binding_count(config);
  for (auto _ : state) {
    auto parsed = tw::store::parse_config(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bindings"] = static_cast<double>(bindings);
  state.counters["bytes"] = static_cast<double>(text.size());
}
// Argument 0 grows the file to 1 MiB, argument 1 to 3,000 bindings.
BENCHMARK(BM_ParseLargeConfig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteLargeConfig(benchmark::State& state) {
  const tw::config::Config config = large_config(state.range(0) != 0);
  // Keeps the length from the last pass. The configuration does not change, so that length times
  // the number of passes is the total written.
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = tw::store::config_to_json(config);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["bindings"] = static_cast<double>(binding_count(config));
}
BENCHMARK(BM_WriteLargeConfig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DefaultConfig(benchmark::State& state) {
  for (auto _ : state) {
    auto config = tw::store::default_config();
    benchmark::DoNotOptimize(config);
  }
}
BENCHMARK(BM_DefaultConfig)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
