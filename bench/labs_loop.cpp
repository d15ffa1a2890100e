// The labs thread on the bench desktop (support/bench_desktop.h): one pass
// of its loop at each frame with a still pet over the shell's desktop; a pet
// redraw at W = 460 whose 80 cap legends are cached and whose two other
// texts are rasterised again; and the presentation of a still frame, which
// only checks the window's show state and place.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/clock/virtual_clock.h"
#include "core/config/config/config.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/start.h"
#include "labs/win/overlay.h"
#include "labs/win/present.h"
#include "labs/win/window.h"
#include "labs_loop_bench.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/bench_desktop.h"
#include "win/engine/labs_control.h"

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

// Every iteration is a frame later on the loop's clock, so each runs the
// whole pass (focus, monitors, layout, pointer, drag, runtime, present);
// nothing changes but the pet's blink every 5.2 s.
void BM_StillPetLoopPass(benchmark::State& state) {
  const auto desktop = tw::bench::open_bench_desktop();
  const auto staged = tw::bench::stage_labs_desktop(desktop);
  tw::config::Config config;
  config.settings.labs.pet.enabled = true;
  config.settings.labs.keyviz.enabled = true;
  tw::labs::labs_flags().reset();
  tw::labs::init_labs_runtime(config, [](std::string_view) { return std::nullopt; });
  tw::VirtualClock clock;
  lw::LabsStart start{.settings = config.settings.labs,
                      .channel = std::make_shared<tw::labs::LabsSettingsChannel>(),
                      .config_path = std::nullopt,
                      .ops = tw::win::windows_labs_ops(),
                      .clock = &clock};
  auto loop = lw::OverlayLoop::open(start);
  if (!loop) {
    state.SkipWithError(loop.error().text().c_str());
    tw::labs::end_labs_run();
    return;
  }
  const auto frame = [&] {
    clock.advance(lw::kLabsFrame);
    return (*loop)->pass();
  };
  // The focus settles and the pet is drawn.
  for (int i = 0; i < 10; ++i) (void)frame();
  // A pass that stops early (hidden, or before its frame) asks for less.
  std::int64_t whole = 0;
  for (auto _ : state) whole += frame() == lw::kLabsFrame ? 1 : 0;
  state.counters["whole_passes"] =
      benchmark::Counter(static_cast<double>(whole), benchmark::Counter::kAvgIterations);
  const tw::platform::Window pet = tw::platform::find_window(lw::kPetWindowClass);
  if (!pet || !tw::platform::is_window_visible(pet)) state.SkipWithError("the pet was not shown");
  loop->reset();
  tw::labs::end_labs_run();
}
BENCHMARK(BM_StillPetLoopPass)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
