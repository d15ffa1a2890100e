// The gesture library's checks over a large configuration: the save check
// the settings program runs before every save, and the adoption analysis a
// settings command waits on. 500 bindings in five scopes, 100 library
// gestures of which 20 are shapes of five templates.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/config/config/config.h"
#include "core/config/library/adoption.h"
#include "core/config/library/gesture_library.h"
#include "core/gesture/recognition/shape.h"

namespace {

namespace config = tw::config;
using Template = std::vector<std::int32_t>;

// A loop with a wobble set by `variant`.
Template loop_template(int variant) {
  std::vector<tw::recognition::Point> points;
  for (int k = 0; k < 120; ++k) {
    const double a = 2 * std::numbers::pi * k / 119.0;
    const double wobble = 1 + 0.05 * std::sin(3 * a + variant);
    points.push_back({100 * wobble * std::cos(a), (60 + 2 * (variant % 40)) * std::sin(a)});
  }
  return tw::recognition::sample_to_template(*tw::recognition::make_shape_sample(points));
}

std::vector<config::Step> pattern(int i) {
  const config::Step press = config::PressStep{config::MouseKey{config::MouseButton::kRight}};
  if (i % 5 == 0) {
    std::vector<Template> templates;
    for (int t = 0; t < 5; ++t) templates.push_back(loop_template(i + t));
    return {press, config::ShapeStep{std::move(templates)}};
  }
  // Distinct staircases: i steps right-down, then one right.
  std::vector<std::int32_t> points{0, 0};
  for (int k = 1; k <= 1 + i % 7; ++k) {
    points.push_back(50 * k);
    points.push_back(50 * (k % 2));
  }
  points.push_back(50 * (2 + i % 7) + 50 * (i / 7));
  points.push_back(0);
  return {press, config::TraceStep{std::move(points)}};
}

config::Config large_config() {
  config::Config c;
  for (int g = 0; g < 100; ++g) c.gestures.push_back({"g" + std::to_string(g + 1), "", pattern(g)});
  for (int s = 0; s < 5; ++s) {
    config::Scope scope;
    scope.kind = s == 0 ? config::ScopeKind::kGlobal : config::ScopeKind::kApp;
    for (int b = 0; b < 100; ++b) {
      config::Binding binding;
      const int g = (s * 37 + b) % 100;
      binding.pattern = pattern(b % 2 == 0 ? g : g + 100 + s);  // half linked, half new
      if (b % 2 == 0) binding.gesture = "g" + std::to_string(g + 1);
      scope.bindings.push_back(std::move(binding));
    }
    c.scopes.push_back(std::move(scope));
  }
  return c;
}

void BM_CheckLibrary(benchmark::State& state) {
  const config::Config c = large_config();
  for (auto _ : state) benchmark::DoNotOptimize(tw::library::check_library(c));
}
BENCHMARK(BM_CheckLibrary)->Unit(benchmark::kMicrosecond);

void BM_AnalyzeAdoption(benchmark::State& state) {
  const config::Config c = large_config();
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::library::analyze_adoption(c, tw::library::AdoptSource::kAll));
  }
}
BENCHMARK(BM_AnalyzeAdoption)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
