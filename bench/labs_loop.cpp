// The labs windows' presentation on the bench desktop (support/bench_desktop.h):
// a pet redraw at W = 460 whose 80 cap legends are cached and whose two
// other texts are rasterised again, and a still frame that only checks the
// window's show state and place.

#include <benchmark/benchmark.h>

#include <string>

#include "labs/runtime/flags.h"
#include "labs/win/present.h"
#include "labs/win/window.h"
#include "support/bench_desktop.h"

namespace {

namespace lw = tw::labs::win;

tw::labs::SceneFrame pet_frame() {
  tw::labs::SceneFrame f;
  f.width = 460;
  f.height = 227;
  f.pixels.assign(std::size_t{f.width} * f.height, 0x80402010);
  const std::string caps = "QWERTYUIOPASDFGHJKLZXCVBNM1234567890";
  for (int i = 0; i < 80; ++i) {
    f.texts.push_back({.text = std::string(1, caps[i % caps.size()]),
                       .x = 20 + (i % 20) * 21,
                       .y = 100 + (i / 20) * 22,
                       .size = 12,
                       .colour = 0x202020,
                       .alpha = 255});
  }
  f.static_text_count = 80;
  f.texts.push_back(
      {.text = "Ctrl + Shift + S", .x = 230, .y = 30, .size = 16, .colour = 0xFFFFFF});
  f.texts.push_back({.text = "Gesture: Back", .x = 230, .y = 60, .size = 14, .colour = 0xFFFFFF});
  return f;
}

void run(benchmark::State& state, bool redraw) {
  const auto desktop = tw::bench::open_bench_desktop();
  auto window = lw::create_labs_window(lw::LabsWindowKind::kPet,
                                       {.inbox = std::make_shared<lw::WindowInbox>()},
                                       tw::platform::FontSource::kInstalled);
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  const tw::labs::SceneFrame frame = pet_frame();
  const std::uint64_t word = tw::labs::labs_flags().labs_state.load();
  lw::present_frame(*window, frame, {100, 100}, true, word);
  for (auto _ : state) lw::present_frame(*window, frame, {100, 100}, redraw, word);
  if (!window->rec.shown) state.SkipWithError("the frame was not shown");
}

void BM_PetRedrawCachedLegends460(benchmark::State& state) {
  run(state, true);
}
BENCHMARK(BM_PetRedrawCachedLegends460)->Unit(benchmark::kMillisecond);

void BM_StillPetFrame(benchmark::State& state) {
  run(state, false);
}
BENCHMARK(BM_StillPetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
