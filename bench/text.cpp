// Cost of the Unicode text rules on the texts their callers hand them: a
// language tag, and a title-sized mix of scripts as the cheat-sheet search
// lower-cases it.
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "core/base/text/unicode.h"

namespace {

// About 1 KB: ASCII, accented Latin, Greek with final sigmas, Cyrillic,
// Turkish capitals and Han characters, upper and lower case mixed.
std::string mixed_text() {
  const std::string piece =
      "Open File \u00C4RGER \u00DCber Stra\u00DFe \u039F\u0394\u039F\u03A3 \u03A3\u0391\u03A3 "
      "\u041F\u0420\u0418\u0412\u0415\u0422 \u0130STANBUL \u4E2D\u6587\u641C\u7D22 Window ";
  std::string text;
  while (text.size() < 1024) text += piece;
  return text;
}

void BM_LowerCaseLanguageTag(benchmark::State& state) {
  const std::string tag = "ZH-Hans-TW";
  for (auto _ : state) {
    std::string lowered = tw::text::lower_case(tag);
    benchmark::DoNotOptimize(lowered);
  }
}
BENCHMARK(BM_LowerCaseLanguageTag);

void BM_LowerCaseMixed1K(benchmark::State& state) {
  const std::string text = mixed_text();
  for (auto _ : state) {
    std::string lowered = tw::text::lower_case(text);
    benchmark::DoNotOptimize(lowered);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LowerCaseMixed1K);

void BM_LowerCaseScalarsMixed1K(benchmark::State& state) {
  const std::string text = mixed_text();
  for (auto _ : state) {
    std::u32string lowered = tw::text::lower_case_scalars(text);
    benchmark::DoNotOptimize(lowered);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LowerCaseScalarsMixed1K);

void BM_TrimWhiteSpace(benchmark::State& state) {
  const std::string text = "\u3000\u00A0  " + mixed_text() + "\t\u2028\u0085 ";
  for (auto _ : state) {
    std::string_view trimmed = tw::text::trim_white_space(text);
    benchmark::DoNotOptimize(trimmed);
  }
}
BENCHMARK(BM_TrimWhiteSpace);

}  // namespace

BENCHMARK_MAIN();
