// Reading and writing the configuration's pattern steps and actions, which
// are read whole before their fields: a list of mixed actions (menus and
// unknown types included), a list of patterns, and the compact pattern text
// that seeds binding ids.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/config/config/action_json.h"
#include "core/config/config/step_json.h"
#include "core/base/json/reader.h"
#include "core/base/json/writer.h"

namespace {

using tw::config::Action;
using tw::config::Step;

// Generates two JSON texts of kCount entries each and times four uses of them: parsing the
// actions, pretty-printing them, parsing the patterns, and turning one pattern at a time into
// compact text. The texts sit in function-local statics, so each is built once, on first use, and
// shared by the benchmarks that need it. The two reading benchmarks parse inside the timed loop;
// the other two parse once before it and reuse the list.
constexpr int kCount = 2000;

std::string actions_text() {
  std::string text = "[";
  for (int i = 0; i < kCount; ++i) {
    if (i > 0) text += ',';
    // The five kinds take turns, so 2000 entries hold 400 of each; entry 7 gives 7 % 5 = 2, a
    // menu.
    switch (i % 5) {
      case 0:
        // Doubled braces come out of fmt as single ones: for i = 5 the keys read ^+{TAB}5.
        text +=
            fmt::format(R"({{"type":"key_sequence","keys":"^+{{TAB}}{}","mode":"down_up"}})", i);
        break;
      case 1:
        text += fmt::format(
            R"({{"type":"launch_app","exe":"C:\\Tools\\app{}.exe","args":"%TW_SELECTED_TEXT%",)"
            R"("win_class":"Chrome_WidgetWin_1","if_running":"activate"}})",
            i);
        break;
      case 2:
        // Not passed through fmt, so its braces are single. The items use both spellings, a
        // [label, action] pair and an object, and the last one nests an empty menu.
        text +=
            R"({"type":"menu","columns":1,"items":[["复制",{"type":"key_sequence","keys":"^c"}],)"
            R"({"label":"搜索","action":{"type":"open_url","url_template":"https://x/?q=%TW_SELECTED_TEXT%"}},)"
            R"({"label":"更多","action":{"type":"menu","columns":2,"items":[]}}]})";
        break;
      case 3:
        text += R"({"type":"preset","id":"media.volume_up","params":{"step":5}})";
        break;
      default:
        text += R"({"type":"future_kind","z":[1,2,3],"a":{"nested":true}})";
    }
  }
  return text + "]";
}

std::string patterns_text() {
  std::string text = "[";
  for (int i = 0; i < kCount; ++i) {
    if (i > 0) text += ',';
    // Entry 5 gets key kb:18 (16 + 5 % 3) and edge 2 (1 << 5 % 4); the combinations repeat after
    // 12 entries.
    text += fmt::format(
        R"([{{"type":"press","key":"mouse:right"}},{{"type":"press","key":"kb:{}"}},)"
        R"({{"type":"trace","points":[0,0,50,0,50,50,100,50]}},{{"type":"edge","edge":{}}}])",
        16 + i % 3, 1 << (i % 4));
  }
  return text + "]";
}

const std::string& actions() {
  static const std::string kText = actions_text();
  return kText;
}
const std::string& patterns() {
  static const std::string kText = patterns_text();
  return kText;
}

void BM_ReadActions(benchmark::State& state) {
  for (auto _ : state) {
    // The list dies at the end of each pass, so freeing it is timed along with reading it.
    auto list = tw::json::read<std::vector<Action>>(actions());
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * actions().size()));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadActions)->Unit(benchmark::kMillisecond);

void BM_WriteActionsPretty(benchmark::State& state) {
  const auto list = *tw::json::read<std::vector<Action>>(actions());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = tw::json::to_pretty(list);
    // Counts the text written, whose length differs from that of the unindented input.
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteActionsPretty)->Unit(benchmark::kMillisecond);

void BM_ReadPatterns(benchmark::State& state) {
  for (auto _ : state) {
    auto list = tw::json::read<std::vector<std::vector<Step>>>(patterns());
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * patterns().size()));
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadPatterns)->Unit(benchmark::kMillisecond);

void BM_PatternCompactText(benchmark::State& state) {
  const auto list = *tw::json::read<std::vector<std::vector<Step>>>(patterns());
  std::size_t i = 0;
  for (auto _ : state) {
    // Walks the patterns in order and starts again at the first after the last.
    std::string text = tw::config::pattern_compact_text(list[i++ % list.size()]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PatternCompactText);

}  // namespace

BENCHMARK_MAIN();
