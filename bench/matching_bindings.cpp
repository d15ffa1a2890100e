// The binding matcher at the end of a gesture: a 128-point stroke against an
// app scope of 10 trace bindings and a global scope of 40 (30 trace, 10
// shape with 5 templates each), and the corner retry on the same input.
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/config/config/scope.h"
#include "core/gesture/matching/binding_matcher.h"
#include "core/gesture/recognition/corners.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/shape.h"
#include "matching_alloc.h"

namespace {

using tw::config::Binding;
using tw::config::Scope;
using tw::config::Step;
using tw::recognition::GridStep;
using tw::recognition::Point;

// Both step lists in the fixture, quantised and corner, are cut with this cell, so the matcher
// compares the two on one scale.
constexpr double kCell = 10.0;

Step press_right() {
  return tw::config::PressStep{tw::config::MouseKey{tw::config::MouseButton::kRight}};
}

// Each pattern has the same form as Fixture::input: a right-button press, then one stroke. No
// binding can therefore drop out over its opening step or its length, and the stroke decides the
// match.
Binding binding_with(Step stroke) {
  Binding b;
  b.name = "bench";
  b.pattern = {press_right(), std::move(stroke)};
  return b;
}

// Two-segment lattice templates over the eight directions; the unit
// right-then-down one matches the stroke weakly, so every stage runs.
std::vector<std::int32_t> two_segments(int first, int second, int length) {
  // Indices 0 to 7 go right, down-right, down and so on round to up-right, with y growing
  // downwards. `length` stretches only the second segment.
  static constexpr int kDx[] = {1, 1, 0, -1, -1, -1, 0, 1};
  static constexpr int kDy[] = {0, 1, 1, 1, 0, -1, -1, -1};
  std::vector<std::int32_t> pts = {0,
                                   0,
                                   50 * kDx[first],
                                   50 * kDy[first],
                                   50 * (kDx[first] + length * kDx[second]),
                                   50 * (kDy[first] + length * kDy[second])};
  // Shifting by the minimum leaves the smallest x and y at 0, even for strokes that go left or up.
  // For (4, 0, 1) the raw points (0,0), (-50,0), (0,0) become (50,0), (0,0), (50,0).
  const std::int32_t min_x = std::min({pts[0], pts[2], pts[4]});
  const std::int32_t min_y = std::min({pts[1], pts[3], pts[5]});
  for (std::size_t i = 0; i < pts.size(); i += 2) {
    pts[i] -= min_x;
    pts[i + 1] -= min_y;
  }
  return pts;
}

// A closed figure sampled into a stored template: ellipses and rose curves.
std::vector<std::int32_t> figure_template(int kind, int variant) {
  std::vector<Point> points;
  for (int i = 0; i <= 96; ++i) {
    const double a = 2 * std::numbers::pi * i / 96 + 0.3 * variant;
    // Even kinds keep the radius at 100, so only `variant` tells them apart, by its stretch and
    // starting angle. Odd kinds get 2 to 4 lobes, three for kind 1, and the 1.2 offset keeps the
    // radius between 20 and 220, so the curve never passes through the centre.
    const double r = kind % 2 == 0 ? 100.0 : 100.0 * (1.2 + std::cos((2 + kind % 3) * a));
    points.push_back({r * std::cos(a) * (1.0 + 0.2 * variant), r * std::sin(a)});
  }
  return tw::recognition::sample_to_template(*tw::recognition::make_shape_sample(points));
}

// `active` points at this object's own scopes, so a copied or moved Fixture would still refer to
// the old one. Build it in place, as both benchmarks do.
struct Fixture {
  Scope app;
  Scope global;
  std::vector<const Scope*> active;
  // The trace step is left empty because the drawn stroke reaches the matcher separately, as steps
  // and points.
  std::vector<Step> input = {press_right(), tw::config::TraceStep{}};
  std::vector<Point> points;
  std::vector<GridStep> steps;
  std::vector<GridStep> corners;

  Fixture() {
    app.kind = tw::config::ScopeKind::kApp;
    for (int i = 0; i < 10; ++i) {
      // First directions run only from left to up-right (4 to 7), so no app template starts like
      // the stroke, which goes right.
      app.bindings.push_back(
          binding_with(tw::config::TraceStep{two_segments(4 + i % 4, i % 8, 1)}));
    }
    for (int i = 0; i < 30; ++i) {
      // Only i = 0 gives right then down, as {0,0, 50,0, 50,50}; the second direction moves on
      // after every eight bindings, so no pair repeats.
      global.bindings.push_back(
          binding_with(tw::config::TraceStep{two_segments(i % 8, (i / 8 + 2) % 8, 1 + i % 2)}));
    }
    for (int i = 0; i < 10; ++i) {
      tw::config::ShapeStep shape;
      for (int v = 0; v < 5; ++v) shape.templates.push_back(figure_template(i, v));
      global.bindings.push_back(binding_with(std::move(shape)));
    }
    active = {&app, &global};

    // 128 points: 300 px right, then 80 px down, with a little wobble.
    for (int i = 0; i < 128; ++i) {
      const double t = i / 127.0;
      const double x = t < 0.75 ? 400 * t : 300;
      const double y = t < 0.75 ? 2 * std::sin(i) : 320 * (t - 0.75);
      points.push_back({x, y});
    }
    steps = tw::recognition::stroke_steps(points, kCell);
    corners = tw::recognition::find_corner_steps(points, kCell);
  }
};

void report_allocations(benchmark::State& state, std::uint64_t before) {
  // The counter covers the whole process, so `before` has to be read after all setup, or the
  // fixture's own allocations would be spread over the calls.
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(tw::bench::allocation_count() - before) /
                         static_cast<double>(state.iterations()));
}

void BM_MatchBindings(benchmark::State& state) {
  const Fixture f;
  const std::optional<std::span<const Point>> points = std::span<const Point>(f.points);
  // This trial call comes before the count is read, and stops the benchmark from timing a stroke
  // that matches nothing.
  if (!tw::match_bindings(f.active, f.input, f.steps, points)) {
    state.SkipWithError("the fixture stroke should match its weak trace binding");
    return;
  }
  const std::uint64_t before = tw::bench::allocation_count();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::match_bindings(f.active, f.input, f.steps, points));
  }
  report_allocations(state, before);
}
BENCHMARK(BM_MatchBindings)->Unit(benchmark::kMicrosecond);

void BM_RematchByCorners(benchmark::State& state) {
  const Fixture f;
  const std::vector<std::vector<Step>> alternatives = {f.input};
  const std::uint64_t before = tw::bench::allocation_count();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::rematch_by_corners(f.active, alternatives, f.steps, f.corners));
  }
  report_allocations(state, before);
}
BENCHMARK(BM_RematchByCorners)->Unit(benchmark::kMicrosecond);

}  // namespace
