// The labs drawing that other windows wait on: the gesture list's card with
// 20 rows at render scales 1 and 2, the floater button at side 256 with its
// ring, and the shortcut recorder's answer to the keyboard hook while idle
// and while recording.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "labs/controls/floater.h"
#include "labs/panel/panel.h"
#include "win/recorder/recorder.h"

namespace {

namespace labs = tw::labs;

// A shared section of 19 gestures under its header: 20 rows, a third of
// them text glyphs, the rest a six-point shape.
labs::CheatsheetSnapshot twenty_rows(double scale) {
  labs::CheatsheetSnapshot panel;
  labs::CheatsheetSection section;
  section.group = labs::SectionGroup::kShared;
  panel.rows.push_back({labs::RowKind::kHeader, 0});
  for (std::uint32_t i = 0; i < 19; ++i) {
    section.entries.push_back({"Gesture number " + std::to_string(i), {}});
    panel.rows.push_back({labs::RowKind::kGesture, i});
  }
  panel.sections.push_back(std::move(section));
  panel.selection = labs::CheatsheetRow{labs::RowKind::kGesture, 3};
  panel.work_area_height = 1080 * scale;
  panel.layout_scale = scale;
  panel.render_scale = scale;
  panel.model_title = "Global";
  int n = 0;
  panel.glyph = [n](std::span<const tw::config::Step>, double, double) mutable {
    if (n++ % 3 == 0) return labs::CheatsheetGlyph{std::string("Ctrl+W")};
    return labs::CheatsheetGlyph{
        std::vector<tw::raster::PointD>{{3, 3}, {19, 3}, {19, 19}, {3, 19}, {3, 8}, {14, 8}}};
  };
  return panel;
}

void BM_DrawCheatsheet(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  const labs::CheatsheetSnapshot panel = twenty_rows(scale);
  for (auto _ : state) {
    auto image = labs::draw_cheatsheet(panel, true, nullptr);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_DrawCheatsheet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DrawFloater(benchmark::State& state) {
  for (auto _ : state) {
    auto image = labs::draw_floater(256, nullptr, true);
    benchmark::DoNotOptimize(image->pixels.data());
  }
}
BENCHMARK(BM_DrawFloater)->Unit(benchmark::kMillisecond);

std::array<bool, 256> g_keys{};
std::uint32_t g_tick = 1000;

tw::win::ShortcutRecorder make_recorder() {
  return tw::win::ShortcutRecorder([](std::uint32_t vk) { return g_keys[vk & 0xFF]; },
                                   [] { return g_tick; });
}

void BM_RecordKeyIdle(benchmark::State& state) {
  auto recorder = make_recorder();
  for (auto _ : state) benchmark::DoNotOptimize(recorder.record_key(0x4B, true, false));
}
BENCHMARK(BM_RecordKeyIdle);

// A key-down that makes a packet, its key-up, and the settings program's
// fetch that keeps the queue from filling; per hook call.
void BM_RecordKeyRecording(benchmark::State& state) {
  auto recorder = make_recorder();
  recorder.start_recording();
  for (auto _ : state) {
    benchmark::DoNotOptimize(recorder.record_key(0x4B, true, false));
    benchmark::DoNotOptimize(recorder.record_key(0x4B, false, false));
    benchmark::DoNotOptimize(recorder.fetch_packet());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RecordKeyRecording);

}  // namespace

BENCHMARK_MAIN();
