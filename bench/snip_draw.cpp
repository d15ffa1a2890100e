// The capture editor's pixel work: a blur over a 1000 × 1000 box at radius
// 16, a mosaic stroke across 1000 × 1000 bounds, and the tool bar at scale
// 1.5 written as SVG and rendered into a bar-sized picture.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/shell/snip/bar_layout.h"
#include "win/snip/draw.h"

namespace {

using tw::snip::Mark;
using tw::snip::MarkKind;
using tw::win::CaptureImage;

// Fills a square picture from a fixed seed, so each run draws on the same pixels. The shift drops
// the low 8 bits of the generator, which repeat soonest, and leaves 24 bits of colour under an
// opaque alpha.
CaptureImage noise(std::uint32_t side) {
  CaptureImage image{std::vector<tw::raster::Pixel>(std::size_t{side} * side), side, side};
  std::uint32_t seed = 1;
  for (auto& p : image.pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = 0xFF000000u | (seed >> 8);
  }
  return image;
}

void BM_Blur1000Radius16(benchmark::State& state) {
  const CaptureImage source = noise(1000);
  const Mark blur{{{0, 0}, {999, 999}}, {}, 2, 0, MarkKind::kBlur};
  for (auto _ : state) {
    // The mark is drawn into the picture in place, so each pass needs a fresh copy of the source,
    // made while the clock is stopped.
    state.PauseTiming();
    CaptureImage image = source;
    state.ResumeTiming();
    tw::win::draw_mark(image, blur, 0, 0, 1.0, {});
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_Blur1000Radius16)->Unit(benchmark::kMillisecond);

void BM_MosaicStrokeAcross1000(benchmark::State& state) {
  const CaptureImage source = noise(1000);
  Mark mosaic{{}, {}, 2, 0, MarkKind::kMosaic};
  // A diagonal of 101 points, 10 pixels apart. The last would fall at 1000, outside the picture,
  // so it is pulled back: i = 99 and i = 100 both give 990.
  for (int i = 0; i <= 100; ++i)
    mosaic.points.push_back({i * 10 - 10 * (i == 100), i * 10 - 10 * (i == 100)});
  for (auto _ : state) {
    state.PauseTiming();
    CaptureImage image = source;
    state.ResumeTiming();
    tw::win::draw_mark(image, mosaic, 0, 0, 1.0, {});
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_MosaicStrokeAcross1000)->Unit(benchmark::kMillisecond);

void BM_ToolbarSvgAtScale15(benchmark::State& state) {
  const std::vector<tw::snip::Monitor> monitors = {{{0, 0, 3840, 2160}, 1.5}};
  const auto bar =
      tw::snip::toolbar_layout(tw::snip::Rect{400, 300, 1600, 900}, tw::snip::SnipMode::kEditing,
                               {monitors, {0, 0, 3840, 2160}});
  // Exactly the size of the bar, filled with opaque dark grey. It is made once, so later passes
  // draw over the result of earlier ones.
  CaptureImage image{std::vector<tw::raster::Pixel>(
                         static_cast<std::size_t>(bar->rect.width) * bar->rect.height, 0xFF202020),
                     static_cast<std::uint32_t>(bar->rect.width),
                     static_cast<std::uint32_t>(bar->rect.height)};
  for (auto _ : state) {
    // The closing 1.5 repeats the scale of the monitor the bar was laid out for; change the two
    // together. Both writing the SVG and rendering it are timed.
    const std::string svg = tw::win::toolbar_svg(*bar, true, false, 3, 12, 1.5);
    tw::win::render_svg(image, 0, 0, svg);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_ToolbarSvgAtScale15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
