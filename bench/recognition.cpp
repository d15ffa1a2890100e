// Cost of recognising one stroke end to end (quantise, simplify, corners,
// sample, curvature, then the trace and shape choices over a scope-sized
// library), of classifying one stroke against stored shapes, of scoring one
// template, and of one quantiser push.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/gesture/recognition/corners.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/shape_choice.h"
#include "core/gesture/recognition/trace_match.h"
#include "support/strokes.h"

// Counts heap allocations so that the push benchmark can show it makes none
// beyond the amortised growth of its step list.
namespace {
std::atomic<std::size_t> g_allocations{0};
}
// GCC inlines these replacements and then sees malloc paired with delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace tw::recognition;
using tw::testing::circle;
using tw::testing::resampled;

constexpr double kCell = 30;  // the default min_stroke_px

enum class Figure { kLine, kL, kCircle, kZigzag };

std::vector<Point> stroke(Figure f, std::size_t n) {
  switch (f) {
    case Figure::kLine:
      return resampled({{100, 300}, {500, 300}}, n);
    case Figure::kL:
      return resampled({{100, 100}, {100, 400}, {350, 400}}, n);
    case Figure::kCircle:
      return circle({300, 300}, 150, n);
    case Figure::kZigzag:
      return resampled({{0, 0}, {80, 200}, {160, 0}, {240, 200}, {320, 0}, {400, 200}}, n);
  }
  return {};
}

// Twenty trace patterns of one to four segments, as a scope might hold.
std::vector<std::vector<std::int32_t>> trace_library() {
  return {
      {50, 0, 0, 0},
      {0, 0, 50, 0},
      {0, 50, 0, 0},
      {0, 0, 0, 50},
      {0, 0, 50, 50},
      {50, 0, 0, 50},
      {0, 50, 50, 0},
      {50, 50, 0, 0},
      {0, 0, 0, 50, 50, 50},
      {0, 0, 50, 0, 50, 50},
      {50, 0, 0, 0, 0, 50},
      {0, 50, 0, 0, 50, 0},
      {0, 0, 50, 0, 0, 0},
      {0, 0, 0, 50, 0, 0},
      {0, 0, 50, 50, 100, 0},
      {0, 50, 50, 0, 100, 50},
      {0, 0, 50, 0, 50, 50, 0, 50},
      {0, 0, 0, 50, 50, 50, 50, 0},
      {0, 0, 50, 0, 50, 50, 0, 50, 0, 0},
      {0, 0, 50, 50, 100, 0, 150, 50, 200, 0},
  };
}

// Ten shape gestures of five stored templates each: figures drawn with a
// little rotation and wobble per template.
std::vector<std::vector<std::vector<std::int32_t>>> shape_library() {
  std::vector<std::vector<std::vector<std::int32_t>>> out;
  for (int g = 0; g < 10; ++g) {
    std::vector<std::vector<std::int32_t>> templates;
    for (int t = 0; t < 5; ++t) {
      std::vector<Point> pts;
      const double turn = 0.05 * (t - 2);
      for (int k = 0; k < 80; ++k) {
        const double a = 2 * std::numbers::pi * k / 79.0;
        const double r = 100 + 30 * std::sin((g + 1) * a) + 3 * std::sin(7 * a + t);
        const double sweep = a * (1 + 0.1 * g) + turn;
        pts.push_back({r * std::cos(sweep) + 20 * g * std::cos(a), r * std::sin(sweep)});
      }
      templates.push_back(sample_to_template(make_shape_sample(pts).value()));
    }
    out.push_back(std::move(templates));
  }
  return out;
}

struct Library {
  std::vector<std::vector<std::int32_t>> traces = trace_library();
  std::vector<std::vector<std::vector<std::int32_t>>> shapes = shape_library();
};
const Library& library() {
  static const Library lib;
  return lib;
}

void BM_RecognizeStroke(benchmark::State& state, Figure f) {
  const std::vector<Point> pts = stroke(f, static_cast<std::size_t>(state.range(0)));
  const Library& lib = library();
  for (auto _ : state) {
    StrokeQuantizer q;
    q.cell = kCell;
    q.anchor = pts.front();
    for (const Point& p : pts) q.push_point(p);
    const std::vector<GridStep> steps = simplify_steps(q.steps);
    const std::vector<GridStep> corners = find_corner_steps(pts, kCell);
    const std::optional<ShapeSample> sample = make_shape_sample(pts);
    const bool curved = sample && is_shape_like(*sample);

    std::vector<TraceCandidate> traces;
    for (const auto& t : lib.traces) traces.push_back({t, steps});
    const MatchResult trace = choose_candidate(traces);
    ShapeChoice shape;
    if (sample) {
      std::vector<ShapeCandidate> shapes;
      for (std::size_t i = 0; i < lib.shapes.size(); ++i) shapes.push_back({i, lib.shapes[i]});
      shape = choose_shape(*sample, shapes);
    }
    benchmark::DoNotOptimize(corners);
    benchmark::DoNotOptimize(curved);
    benchmark::DoNotOptimize(trace);
    benchmark::DoNotOptimize(shape);
  }
}
BENCHMARK_CAPTURE(BM_RecognizeStroke, line, Figure::kLine)->Arg(32)->Arg(128)->Arg(1024);
BENCHMARK_CAPTURE(BM_RecognizeStroke, l_shape, Figure::kL)->Arg(32)->Arg(128)->Arg(1024);
BENCHMARK_CAPTURE(BM_RecognizeStroke, circle, Figure::kCircle)->Arg(32)->Arg(128)->Arg(1024);
BENCHMARK_CAPTURE(BM_RecognizeStroke, zigzag, Figure::kZigzag)->Arg(32)->Arg(128)->Arg(1024);

// The shape step of matching one stroke: its sample made, its curvature
// tested where the score needs it, and `range(0)` stored templates (one per
// binding) scored.
void BM_ClassifyStroke(benchmark::State& state, Figure f) {
  const std::vector<Point> pts = stroke(f, 128);
  const auto& shapes = library().shapes;
  std::vector<std::vector<std::vector<std::int32_t>>> stored;
  for (std::size_t i = 0; i < static_cast<std::size_t>(state.range(0)); ++i) {
    const auto& figure = shapes[i % shapes.size()];
    stored.push_back({figure[i / shapes.size() % figure.size()]});
  }
  std::vector<ShapeCandidate> candidates;
  for (std::size_t i = 0; i < stored.size(); ++i) candidates.push_back({i, stored[i]});
  for (auto _ : state) {
    const std::optional<ShapeSample> sample = make_shape_sample(pts);
    benchmark::DoNotOptimize(choose_shape(*sample, candidates));
  }
}
BENCHMARK_CAPTURE(BM_ClassifyStroke, circle, Figure::kCircle)->ArgName("templates")->Arg(16);
BENCHMARK_CAPTURE(BM_ClassifyStroke, l_shape, Figure::kL)->ArgName("templates")->Arg(16);
BENCHMARK_CAPTURE(BM_ClassifyStroke, zigzag, Figure::kZigzag)->ArgName("templates")->Arg(16);

// One stored template against a prepared sample: the exact similarity, and
// the quick estimate that ranks templates before it.
template <typename Score>
void BM_ShapePerTemplate(benchmark::State& state, Score score) {
  const ShapeSample sample = make_shape_sample(stroke(Figure::kCircle, 128)).value();
  const PreparedFigure prepared = prepare_figure(sample).value();
  const auto& templates = library().shapes[3];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(score(prepared, templates[i++ % templates.size()]));
  }
}
BENCHMARK_CAPTURE(BM_ShapePerTemplate, similarity,
                  [](const PreparedFigure& f, const std::vector<std::int32_t>& t) {
                    return template_similarity(f, t);
                  });
BENCHMARK_CAPTURE(BM_ShapePerTemplate, estimate,
                  [](const PreparedFigure& f, const std::vector<std::int32_t>& t) {
                    return estimated_cosine(f, t);
                  });

void BM_ShapeSimilarityPoints(benchmark::State& state) {
  const ShapeSample a = make_shape_sample(stroke(Figure::kCircle, 128)).value();
  const ShapeSample b = template_points(library().shapes[3][0]).value();
  for (auto _ : state) benchmark::DoNotOptimize(shape_similarity(a, b));
}
BENCHMARK(BM_ShapeSimilarityPoints);

void BM_PushPoint(benchmark::State& state) {
  // A wiggly stroke so that pushes alternate between merging and appending.
  std::vector<Point> pts;
  for (int k = 0; k < 4096; ++k) pts.push_back({k * 7.0, 40 * std::sin(k * 0.3)});
  StrokeQuantizer q;
  q.cell = 10;
  q.steps.reserve(pts.size());
  std::size_t allocations = 0;
  for (auto _ : state) {
    q.steps.clear();  // keeps the capacity, as one long stroke would
    q.anchor = pts.front();
    const std::size_t before = g_allocations.load(std::memory_order_relaxed);
    for (const Point& p : pts) q.push_point(p);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(q.steps.data());
  }
  const auto points = static_cast<double>(state.iterations()) * static_cast<double>(pts.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(points));
  state.counters["ns_per_point"] =
      benchmark::Counter(points, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_point"] = static_cast<double>(allocations) / points;
}
BENCHMARK(BM_PushPoint);

}  // namespace

BENCHMARK_MAIN();
