// Pinyin search matching: a cheat-sheet search over many Chinese rows, and an
// adversarial text whose work only the failed-pairs memo keeps bounded.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/shell/cheatsheet/pinyin_match.h"

namespace {

std::vector<std::string> chinese_rows(std::size_t count) {
  // Common characters of binding names, several with more than one reading.
  const std::vector<std::string> pool = {"打", "开", "关", "闭", "窗", "口", "标", "签",
                                         "页", "面", "复", "制", "粘", "贴", "保", "存",
                                         "中", "文", "设", "置", "长", "重", "新", "行"};
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < count; ++r) {
    std::string row;
    for (std::size_t i = 0; i < 12; ++i) row += pool[(r * 7 + i * 5) % pool.size()];
    rows.push_back(row);
  }
  return rows;
}

void BM_CheatSheetSearch(benchmark::State& state) {
  const std::vector<std::string> rows = chinese_rows(1000);
  for (auto _ : state) {
    int matched = 0;
    for (const std::string& row : rows) matched += tw::pinyin_match(row, "zhongw").has_value();
    benchmark::DoNotOptimize(matched);
  }
}
BENCHMARK(BM_CheatSheetSearch)->Unit(benchmark::kMillisecond);

void BM_AdversarialText(benchmark::State& state) {
  const std::string text(2000, 'a');
  const std::string query = std::string(199, 'a') + "b";
  for (auto _ : state) benchmark::DoNotOptimize(tw::pinyin_match(text, query));
}
BENCHMARK(BM_AdversarialText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
