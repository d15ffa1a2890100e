// The capture window's frames on a 3840 × 2160 virtual screen at scale 1.5:
// the first frame with everything dirty (selection, label, both bars and the
// magnifier), a pointer move that only moves the magnifier, and one more
// point of a pen stroke on a 1920 × 1080 selection drawn through the
// window's procedure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/shell/snip/bar_layout.h"
#include "platform/clock/desktop_clock.h"
#include "platform/window/window.h"
#include "support/bench_desktop.h"
#include "win/snip/draw.h"
#include "win/snip/frame.h"
#include "win/snip/window.h"

namespace {

using tw::snip::OverlayInputs;
using tw::snip::Point;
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

// One more point of a pen stroke on a 1920 × 1080 selection, through the
// capture window's own procedure: the mouse move the editor draws the
// stroke on and the paint that presents the frame, as the window's loop
// dispatches them. Strokes restart every 100 points within a 200-pixel
// square.
void BM_PenPointOnALargeSelection(benchmark::State& state) {
  Scene scene;
  const Rect selection{960, 540, 1920, 1080};
  const auto opened = tw::win::open_capture_window(
      {.mode = 1}, {.frozen = {kScreen, scene.frozen},
                    .monitors = scene.monitors,
                    .windows = {},
                    .selection = selection,
                    .started = tw::platform::desktop_clock().steady_now()});
  if (!opened) {
    state.SkipWithError("no capture window");
    return;
  }
  const tw::platform::Window w = *opened;
  const auto send = [&](std::uint32_t message, Point at) {
    const auto x = static_cast<std::uint32_t>(at.x - kScreen.x) & 0xFFFF;
    const auto y = static_cast<std::uint32_t>(at.y - kScreen.y) & 0xFFFF;
    (void)tw::win::snip_window_proc(w, message, 0, static_cast<tw::platform::LParam>(y << 16 | x));
  };
  std::optional<Point> on_pen;
  const auto bar =
      tw::snip::toolbar_layout(selection, SnipMode::kEditing, {scene.monitors, kScreen});
  for (const tw::snip::ToolbarButton& b : bar ? bar->buttons : decltype(bar->buttons){}) {
    if (b.id == std::to_underlying(tw::snip::MarkKind::kPen)) {
      on_pen = Point{b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2};
    }
  }
  if (!on_pen) {
    tw::win::close_capture_window(w);
    state.SkipWithError("no pen on the toolbar");
    return;
  }
  send(tw::platform::kWmLButtonDown, *on_pen);
  send(tw::platform::kWmLButtonUp, *on_pen);
  const Point start{selection.x + 240, selection.y + 160};
  send(tw::platform::kWmLButtonDown, start);
  std::int32_t i = 0;
  for (auto _ : state) {
    if (++i % 100 == 0) {
      state.PauseTiming();
      // A right click drops the stroke without history.
      send(tw::platform::kWmRButtonUp, start);
      send(tw::platform::kWmPaint, {});
      send(tw::platform::kWmLButtonDown, start);
      state.ResumeTiming();
    }
    send(tw::platform::kWmMouseMove, {start.x + (i * 37) % 200, start.y + (i * 53) % 200});
    send(tw::platform::kWmPaint, {});
  }
  tw::win::close_capture_window(w);
}
BENCHMARK(BM_PenPointOnALargeSelection)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
