// Shape template sets: the similarity of two five-template sets, as the
// gesture library computes it for every pair of shape steps it compares.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/shape_sets.h"

namespace {

using tw::recognition::Point;

// A loop drawn with a little wobble, different for each `variant`.
std::vector<std::int32_t> loop_template(int variant) {
  std::vector<Point> points;
  for (int k = 0; k < 120; ++k) {
    const double a = 2 * std::numbers::pi * k / 119.0;
    const double wobble = 1 + 0.05 * std::sin(3 * a + variant);
    points.push_back({100 * wobble * std::cos(a), (80 + 4 * variant) * std::sin(a)});
  }
  return tw::recognition::sample_to_template(*tw::recognition::make_shape_sample(points));
}

void BM_SampleSetSimilarity(benchmark::State& state) {
  std::vector<std::vector<std::int32_t>> first, second;
  for (int v = 0; v < 5; ++v) {
    first.push_back(loop_template(v));
    second.push_back(loop_template(v + 5));
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(tw::recognition::sample_set_similarity(first, second));
  }
}
BENCHMARK(BM_SampleSetSimilarity)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
