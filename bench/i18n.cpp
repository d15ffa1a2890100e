// Translation engine: first build of a full-size table, lookup_text and
// translate with a count. "allocs" counts the operator new calls of the whole timed loop
// (matching_alloc.cpp).
#include <memory>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "core/config/i18n/active.h"
#include "core/config/i18n/catalog.h"
#include "core/config/i18n/translate.h"
#include "matching_alloc.h"

namespace {

using tw::bench::allocation_count;
using tw::i18n::Catalog;
using tw::i18n::Language;
using tw::i18n::TextArg;

// Measures a Catalog over a generated English table: building it, finding a key, missing one, and
// translating a message that the table holds only in its _one and _other forms. One more benchmark
// goes through the free lookup_text and the active language instead. Except in the build
// benchmark, one call is made before the allocation count is read and the loop starts, so whatever
// a first call sets up is neither timed nor counted.
constexpr std::size_t kKeys = 1805;

// A table shaped like a shipped one: 1805 dotted keys, mixed Latin and CJK
// messages with placeholders, about 175 KB.
std::string make_table_text() {
  std::string text = "{\n";
  for (std::size_t i = 0; i < kKeys; ++i) {
    // Keys 0, 3, 6 and so on get the Chinese tail: 602 of the 1805.
    const std::string_view tail = i % 3 == 0 ? "已完成 · 设置" : "settings saved";
    // For i = 937 the key is ui.group17.some_message_key_937 (937 % 40 = 17), which
    // BM_LookupTextFound asks for; changing the scheme means changing that key too. {{name}}
    // leaves the placeholder {name} in the message.
    text += fmt::format(
        "  \"ui.group{}.some_message_key_{}\": \"Message number {} for {{name}}, about the {}\",\n",
        i % 40, i, i, tail);
  }
  // Plain appends, so {count} needs no doubling. These two entries also end the object: the
  // generated lines all finish with a comma, and the last entry must not.
  text += "  \"toast.apps_disabled_one\": \"Gestures turned off in {count} app\",\n";
  text += "  \"toast.apps_disabled_other\": \"Gestures turned off in {count} apps\"\n}\n";
  return text;
}

const std::string& table_text() {
  static const std::string text = make_table_text();
  return text;
}

Catalog::Texts english_only() {
  Catalog::Texts texts{};
  texts[tw::i18n::index_of(Language::kEnUs)] = table_text();
  // An empty object is still valid JSON, so this language has a table without keys.
  texts[tw::i18n::index_of(Language::kZhCn)] = "{}";
  return texts;
}

void BM_FirstTableBuild(benchmark::State& state) {
  for (auto _ : state) {
    auto catalog = std::make_unique<Catalog>(english_only());
    benchmark::DoNotOptimize(catalog->table(Language::kEnUs).size());
    // Freeing the catalog is kept out of the build time.
    state.PauseTiming();
    catalog.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table_text().size()));
  state.counters["table_bytes"] = static_cast<double>(table_text().size());
}
BENCHMARK(BM_FirstTableBuild)->Unit(benchmark::kMillisecond);

// `key` is in the English table; `missing` is looked up there, then in the fallback.
void lookup(benchmark::State& state, std::string_view key) {
  const Catalog catalog(english_only());
  (void)catalog.lookup_text(Language::kEnUs, key);
  const std::size_t before = allocation_count();
  for (auto _ : state) benchmark::DoNotOptimize(catalog.lookup_text(Language::kEnUs, key));
  // A total for the loop, not per call: one allocation per lookup over 1000 iterations would show
  // 1000. BM_TranslateWithCount divides by the iterations instead.
  state.counters["allocs"] = static_cast<double>(allocation_count() - before);
}
void BM_LookupTextFound(benchmark::State& state) {
  lookup(state, "ui.group17.some_message_key_937");
}
BENCHMARK(BM_LookupTextFound);
void BM_LookupTextFallback(benchmark::State& state) {
  lookup(state, "ui.group17.not_in_any_table");
}
BENCHMARK(BM_LookupTextFallback);

void BM_LookupTextActiveLanguage(benchmark::State& state) {
  // Sets state outside any Catalog; the other benchmarks name their language in each call and do
  // not depend on it.
  tw::i18n::set_active_language(Language::kEnUs);
  (void)tw::i18n::lookup_text("ui.pattern.draw_shape");
  const std::size_t before = allocation_count();
  for (auto _ : state) benchmark::DoNotOptimize(tw::i18n::lookup_text("ui.pattern.draw_shape"));
  state.counters["allocs"] = static_cast<double>(allocation_count() - before);
}
BENCHMARK(BM_LookupTextActiveLanguage);

void BM_TranslateWithCount(benchmark::State& state) {
  const Catalog catalog(english_only());
  const TextArg args[] = {{"count", "3"}};
  (void)catalog.translate(Language::kEnUs, "toast.apps_disabled", args);
  const std::size_t before = allocation_count();
  for (auto _ : state) {
    benchmark::DoNotOptimize(catalog.translate(Language::kEnUs, "toast.apps_disabled", args));
  }
  state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocation_count() - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TranslateWithCount);

}  // namespace

BENCHMARK_MAIN();
