// The trail overlay on the simulated 1920 × 1080 desktop or the system's
// (support/bench_desktop.h): one trail segment of
// a 20 px move at radius 2.4 (a circle of 20 px chords, so the smoothed path
// settles at that length), and a label with its font already made.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/text_raster/text_raster.h"
#include "support/bench_desktop.h"
#include "win/overlay/trail_overlay.h"

namespace {

namespace p = tw::platform;

void BM_ExtendTrail20px(benchmark::State& state) {
  const auto desktop = tw::bench::open_bench_desktop();
  auto overlay = tw::win::create_trail_overlay("#3A7BFF", 4);  // radius 2.4
  if (!overlay) {
    state.SkipWithError("no overlay");
    return;
  }
  constexpr int kSteps = 60;
  const double radius = 20.0 / (2.0 * std::sin(std::numbers::pi / kSteps));
  auto point = [&](int i) {
    const double a = 2.0 * std::numbers::pi * (i % kSteps) / kSteps;
    return std::pair{static_cast<std::int32_t>(std::lround(960 + radius * std::cos(a))),
                     static_cast<std::int32_t>(std::lround(540 + radius * std::sin(a)))};
  };
  auto [x0, y0] = point(0);
  overlay->begin_trail(x0, y0);
  int i = 0;
  for (auto _ : state) {
    auto [x, y] = point(++i);
    overlay->extend_trail(x, y);
  }
}
BENCHMARK(BM_ExtendTrail20px);

void run_label(benchmark::State& state, const char* text) {
  const auto desktop = tw::bench::open_bench_desktop();
  p::FontCache fonts;
  auto overlay = tw::win::create_trail_overlay("#3A7BFF", 4, {&fonts});
  if (!overlay) {
    state.SkipWithError("no overlay");
    return;
  }
  overlay->show_label(text, 960, 540, "#FFFFFF");  // makes the font
  for (auto _ : state) overlay->show_label(text, 960, 540, "#FFFFFF");
  if (fonts.fonts_made() != 1) state.SkipWithError("the font was made again");
}

void BM_ShowLabelCachedFont(benchmark::State& state) {
  run_label(state, "Next tab");
}
BENCHMARK(BM_ShowLabelCachedFont);

void BM_ShowLabelCachedFontCjk(benchmark::State& state) {
  run_label(state, "\xE4\xB8\x8B\xE4\xB8\x80\xE4\xB8\xAA\xE6\xA0\x87\xE7\xAD\xBE\xE9\xA1\xB5");
}
BENCHMARK(BM_ShowLabelCachedFontCjk);

}  // namespace

BENCHMARK_MAIN();
