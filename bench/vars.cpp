// Cost of rewriting legacy variable names, which runs on every action text
// when a configuration loads.
#include <string>

#include <benchmark/benchmark.h>

#include "core/action/vars/legacy_names.h"

namespace {

// Pads `head` with ordinary command text to 1 KiB.
std::string kib_text(std::string head) {
  const std::string filler = "cmd /c echo %TW_PID% \"%TW_SELECTED_TEXT%\" > out.txt & ";
  while (head.size() < 1024) head += filler;
  head.resize(1024);
  return head;
}

void run(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::string out = tw::vars::migrate_legacy_variables(text);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_MigrateLegacyNone1KiB(benchmark::State& state) {
  run(state, kib_text(""));
}
BENCHMARK(BM_MigrateLegacyNone1KiB);

void BM_MigrateLegacyAllEleven1KiB(benchmark::State& state) {
  run(state, kib_text("{WG_TARGET_PID} %WG_TARGET_EXE% {WG_TARGET_WID} %WG_MOUSE_X% "
                      "{WG_MOUSE_Y_FLIP} %WG_MOUSE_Y% {WG_TARGET_APP_NAME} %WG_TARGET_WIN_NAME% "
                      "{WG_TARGET_MODE} %WG_SELECTED_TEXT% {WG_CLIPBOARD_TEXT} "));
}
BENCHMARK(BM_MigrateLegacyAllEleven1KiB);

}  // namespace

BENCHMARK_MAIN();
