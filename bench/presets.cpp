// Cost of the preset lookup, which runs for every preset of a configuration
// being read, and of expansion, which runs for every fired preset.
#include <string_view>

#include <benchmark/benchmark.h>

#include "core/action/presets/catalog.h"
#include "core/action/presets/expand.h"

namespace {

using tw::presets::PresetParams;

// Each iteration looks up every catalogue entry once, so the time per iteration grows with the
// catalogue. The item count multiplies iterations by entries, which makes the items rate a rate of
// single lookups.
void BM_FindPresetEveryId(benchmark::State& state) {
  const auto catalog = tw::presets::preset_catalog();
  for (auto _ : state) {
    for (const auto& entry : catalog) {
      benchmark::DoNotOptimize(tw::presets::find_preset(entry.id));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * catalog.size()));
}
BENCHMARK(BM_FindPresetEveryId);

void BM_FindPresetMissing(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::presets::find_preset("tracewhirl.unknown_preset"));
  }
}
BENCHMARK(BM_FindPresetMissing);

// The caller builds `params` once, outside the timed loop. The result is created and destroyed
// within each iteration, so freeing it is part of the measured cost.
void expand(benchmark::State& state, std::string_view id, const PresetParams& params) {
  for (auto _ : state) {
    auto out = tw::presets::expand_preset(id, params, 0, 2);
    benchmark::DoNotOptimize(out);
  }
}

void BM_ExpandTranslate(benchmark::State& state) {
  PresetParams params;
  params.insert_or_assign("service", tw::json::Value("deepl"));
  params.insert_or_assign("target_language", tw::json::Value("ja-JP"));
  expand(state, "text.translate", params);
}
BENCHMARK(BM_ExpandTranslate);

// Same preset as BM_ExpandTranslate but with an empty parameter map, so the gap between the two
// times comes from the supplied parameters.
void BM_ExpandTranslateDefaults(benchmark::State& state) {
  expand(state, "text.translate", {});
}
BENCHMARK(BM_ExpandTranslateDefaults);

void BM_ExpandKeys(benchmark::State& state) {
  expand(state, "browser.back", {});
}
BENCHMARK(BM_ExpandKeys);

void BM_ExpandTypeText(benchmark::State& state) {
  PresetParams params;
  params.insert_or_assign("text", tw::json::Value("Kind regards,\nA. Person"));
  params.insert_or_assign("method", tw::json::Value("paste"));
  // The delay is passed as a string with spaces around the digits, not as a JSON number, so the
  // expansion receives it in text form.
  params.insert_or_assign("paste_delay_ms", tw::json::Value(" 200 "));
  expand(state, "text.type", params);
}
BENCHMARK(BM_ExpandTypeText);

}  // namespace

BENCHMARK_MAIN();
