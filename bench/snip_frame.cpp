// The capture window's frames on a 3840 × 2160 virtual screen at scale 1.5:
// the first frame with everything dirty (selection, label, both bars and the
// magnifier), a pointer move that only moves the magnifier, and one more
// point of a pen stroke on a 1920 × 1080 selection.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/window/window.h"
#include "support/bench_desktop.h"
#include "win/snip/draw.h"
#include "win/snip/frame.h"

namespace {

using tw::snip::OverlayInputs;
using tw::snip::Rect;
using tw::snip::SnipMode;
using tw::win::FrameSurface;

constexpr Rect kScreen{0, 0, 3840, 2160};

struct Scene {
  std::shared_ptr<void> desktop = tw::bench::open_bench_desktop();
  std::vector<tw::raster::Pixel> frozen;
  std::vector<tw::raster::Pixel> back;
  tw::platform::FontCache fonts;
  std::vector<tw::snip::Monitor> monitors = {{kScreen, 1.5}};
  tw::snip::MarkDocument document;
  tw::platform::Window window{};
  std::vector<tw::snip::OverlayItem> previous;

  Scene() : frozen(std::size_t{3840} * 2160), back(frozen.size()) {
    std::uint32_t seed = 1;
    for (auto& p : frozen) {
      seed = seed * 1664525u + 1013904223u;
      p = 0xFF000000u | (seed >> 8);
    }
    window =
        tw::platform::create_window({.class_name = "TracewhirlSnip", .rect = {0, 0, 3840, 2160}})
            .value_or(tw::platform::Window{});
  }
  ~Scene() { tw::platform::destroy_window(window); }
  FrameSurface surface() { return {{back, kScreen}, frozen, nullptr, &fonts, window}; }
  OverlayInputs inputs(SnipMode mode) const {
    OverlayInputs in;
    in.screen = {monitors, kScreen};
    in.mode = mode;
    in.selection = Rect{960, 540, 1920, 1080};
    in.document = &document;
    in.pointer = {1200, 700};
    return in;
  }
};

void BM_FirstFullFrame(benchmark::State& state) {
  Scene scene;
  OverlayInputs in = scene.inputs(SnipMode::kEditing);
  in.tool = 3;
  in.hovered_button = 3;
  in.magnifier_on = true;
  for (auto _ : state) {
    scene.previous.clear();
    benchmark::DoNotOptimize(
        tw::win::render_overlay_frame(scene.surface(), in, scene.previous, {kScreen}));
  }
}
BENCHMARK(BM_FirstFullFrame)->Unit(benchmark::kMillisecond);

void BM_PointerMoveMovesTheMagnifier(benchmark::State& state) {
  Scene scene;
  OverlayInputs in = scene.inputs(SnipMode::kSelecting);
  tw::win::render_overlay_frame(scene.surface(), in, scene.previous, {kScreen});
  std::int32_t step = 1;
  for (auto _ : state) {
    in.pointer.x += step;
    step = -step;
    const auto dirty = tw::win::render_overlay_frame(scene.surface(), in, scene.previous, {});
    if (dirty.size() != 2) state.SkipWithError("a move repainted more than two boxes");
  }
}
BENCHMARK(BM_PointerMoveMovesTheMagnifier)->Unit(benchmark::kMicrosecond);

// One more point of a pen stroke on a 1920 × 1080 selection: what the
// editor's redraw of the live mark does (the stroke's old and new bounds
// copied from the committed canvas, the stroke drawn into the working
// canvas) and the frame of that area. Strokes restart every 100 points
// within a 200-pixel square.
void BM_PenPointOnALargeSelection(benchmark::State& state) {
  Scene scene;
  const Rect selection{960, 540, 1920, 1080};
  const auto committed = tw::win::crop_region(scene.frozen, 3840, selection);
  if (!committed) {
    state.SkipWithError("no crop");
    return;
  }
  tw::win::CaptureImage working = *committed;
  OverlayInputs in = scene.inputs(SnipMode::kDrawing);
  in.tool = static_cast<std::uint8_t>(tw::snip::MarkKind::kPen);
  FrameSurface surface = scene.surface();
  surface.canvas = &working;
  tw::win::render_overlay_frame(surface, in, scene.previous, {kScreen});
  tw::snip::Mark pen{{{240, 160}}, {}, 1, 0xE53935, tw::snip::MarkKind::kPen};
  Rect drawn{};
  std::int32_t i = 0;
  for (auto _ : state) {
    if (++i % 100 == 0) {
      state.PauseTiming();
      pen.points.resize(1);
      state.ResumeTiming();
    }
    tw::snip::extend_mark(pen, {240 + (i * 37) % 200, 160 + (i * 53) % 200}, false);
    const Rect now = tw::win::mark_bounds(pen, 0, 0, 1.5, {});
    const Rect area = tw::snip::intersection(tw::snip::union_of(drawn, now),
                                             {0, 0, selection.width, selection.height});
    drawn = now;
    for (std::int32_t y = area.y; y < area.y + area.height; ++y) {
      const auto row = static_cast<std::ptrdiff_t>(std::size_t(y) * committed->width + area.x);
      std::copy_n(committed->pixels.begin() + row, area.width, working.pixels.begin() + row);
    }
    tw::win::draw_mark(working, pen, 0, 0, 1.5, {});
    benchmark::DoNotOptimize(tw::win::render_overlay_frame(
        surface, in, scene.previous,
        {{selection.x + area.x, selection.y + area.y, area.width, area.height}}));
  }
}
BENCHMARK(BM_PenPointOnALargeSelection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
