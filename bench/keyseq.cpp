// Parsing cost of a key-sequence text of the length an action typically holds.
#include <string>

#include <benchmark/benchmark.h>

#include "core/gesture/keyseq/key_sequence.h"

namespace {

// 200 characters mixing plain keys, modifiers, groups, named keys and pauses.
std::string mixed_sequence() {
  const std::string piece = "^c{SLEEP 50}+(ab){ENTER 2}%{F4}hello#xyz";  // 40 characters
  std::string text;
  for (int i = 0; i < 5; ++i) text += piece;
  return text;
}

void BM_ParseKeySequence200(benchmark::State& state) {
  const std::string text = mixed_sequence();
  if (!tw::keyseq::parse_key_sequence(text, false)) state.SkipWithError("sequence must parse");
  for (auto _ : state) {
    auto steps = tw::keyseq::parse_key_sequence(text, false);
    benchmark::DoNotOptimize(steps);
  }
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseKeySequence200);

// 16,000 nested groups around 16,000 keys (48 KB): the cost must stay linear.
void BM_ParseNestedGroups48K(benchmark::State& state) {
  constexpr std::size_t kDepth = 16000;
  const std::string text =
      std::string(kDepth, '(') + std::string(kDepth, 'a') + std::string(kDepth, ')');
  if (!tw::keyseq::parse_key_sequence(text, false)) state.SkipWithError("sequence must parse");
  for (auto _ : state) {
    auto steps = tw::keyseq::parse_key_sequence(text, false);
    benchmark::DoNotOptimize(steps);
  }
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseNestedGroups48K)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
