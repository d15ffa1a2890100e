// The labs' built-in documents are read once per process: a whole read of
// each. The key visualiser's per-event work: naming the key, tracking it and
// adding its label, one key-down and key-up of a shortcut per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "labs/builtin/detail/documents.h"
#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/keyviz/key_code.h"
#include "labs/keyviz/labels.h"

namespace {

using namespace tw;

void BM_ParseLayouts(benchmark::State& state) {
  const std::string_view doc = labs::detail::layouts_document();
  for (auto _ : state) {
    auto layouts = labs::parse_layouts(doc);
    benchmark::DoNotOptimize(layouts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ParseLayouts)->Unit(benchmark::kMillisecond);

void BM_ParseManifest(benchmark::State& state) {
  const std::string_view doc = labs::detail::manifest_document();
  for (auto _ : state) {
    auto manifest = labs::parse_manifest(doc);
    benchmark::DoNotOptimize(manifest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ParseManifest)->Unit(benchmark::kMillisecond);

// Ctrl held; K pressed and released: two key events per iteration.
void BM_KeyEvent(benchmark::State& state) {
  labs::KeyLabels labels;
  config::KeyvizSettings settings;
  settings.rows = 6;
  std::uint64_t now = 1000;
  const auto ctrl = labs::KeyWord::make(0xA2, 29, false, true, false);
  labs::track_key(labels, now, *labs::key_code(ctrl), ctrl);
  const auto down = labs::KeyWord::make('K', 37, false, true, false);
  const auto up = labs::KeyWord::make('K', 37, false, false, false);
  for (auto _ : state) {
    now += 500;  // no merge: a new label each time, the oldest dropped
    const std::optional<std::string_view> code = labs::key_code(down);
    if (labs::track_key(labels, now, *code, down) &&
        labs::should_show_key(labels, settings.mode, *code)) {
      labs::push_label(labels, settings.collapse, settings.rows, now, *code,
                       labs::compose_label(labels, labs::label_text(*code, "K")), false);
    }
    labs::track_key(labels, now, *labs::key_code(up), up);
    labels.held_keys.insert_or_assign("ControlLeft", now);  // Ctrl stays held
    benchmark::DoNotOptimize(labels);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyEvent);

}  // namespace

BENCHMARK_MAIN();
