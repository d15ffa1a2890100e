// One keystroke in the gesture list's search line: the model re-filters and
// re-ranks every row, with the display name of each made afresh.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/shell/cheatsheet/panel_model.h"

namespace {

tw::cheatsheet::CheatsheetGroup mixed_rows(std::size_t count) {
  const std::vector<std::string> chinese = {"打", "开", "关", "闭", "窗", "口", "标", "签",
                                            "页", "面", "复", "制", "中", "文", "设", "置"};
  const std::vector<std::string> latin = {"Close", "Tab", "Window", "Reload", "Copy", "Zoom"};
  tw::cheatsheet::CheatsheetGroup group;
  group.label = tw::cheatsheet::SharedGroup{};
  for (std::size_t r = 0; r < count; ++r) {
    std::string name;
    if (r % 2 == 0) {
      for (std::size_t i = 0; i < 6; ++i) name += chinese[(r * 7 + i * 5) % chinese.size()];
    } else {
      name = latin[r % latin.size()] + " " + latin[(r / 2) % latin.size()];
    }
    group.entries.push_back({name, {}, {}});
  }
  return group;
}

void BM_PanelKeystroke(benchmark::State& state) {
  tw::cheatsheet::PanelModel model =
      tw::cheatsheet::new_panel("T", {mixed_rows(200)}, 500, 500, {0, 0, 1920, 1080, 1});
  for (char32_t c : std::u32string(U"zhongw")) tw::cheatsheet::panel_type_char(model, c);
  for (auto _ : state) {
    // The sixth letter typed again: one re-filter per iteration.
    tw::cheatsheet::panel_backspace(model);
    tw::cheatsheet::panel_type_char(model, U'w');
    benchmark::DoNotOptimize(model.selection);
  }
}
BENCHMARK(BM_PanelKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
