// Every drawn screen effect at 1920 × 1080 and 3840 × 2160: making it, and a
// whole playback on play_headless's 60 fps steps with the per-frame mean,
// 95th percentile and maximum of render time, and the 95th percentile of its
// busiest second (the 60 frames in a row that took longest). On a busy
// machine wall times say more about the other programs, so each frame's CPU
// time is taken too: `cpu_ms` is the process's (every worker) per frame on
// average, and `cpu_p95_ms` the 95th percentile of the frame's time with its
// workers' share spread evenly over fx::worker_count() cores (the main
// thread's CPU time plus the rest divided by the workers). The effects that
// distort the screen run twice: over a captured desktop and without one.

#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "fx/bands/bands.h"
#include "fx/effect/effect.h"
#include "fx/effect/headless.h"

namespace {

namespace fx = tw::fx;
using Clock = std::chrono::steady_clock;

// The CPU time this process (every thread) or this thread has used, in ms.
double cpu_ms_of(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Size {
  std::int32_t width;
  std::int32_t height;
};
constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};

bool distorts(std::string_view name) {
  return name == "bomb" || name == "black_hole";
}

// A mid-grey desktop, as the player would capture it; none without.
std::optional<std::vector<std::uint32_t>> desktop(Size s, bool with_capture) {
  if (!with_capture) return std::nullopt;
  return std::vector<std::uint32_t>(
      static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), 0xFF808080u);
}

std::unique_ptr<fx::Effect> make(std::string_view name, Size s,
                                 std::optional<std::vector<std::uint32_t>> capture) {
  return fx::make_effect(name, s.width, s.height, static_cast<float>(s.width) * 0.4f,
                         static_cast<float>(s.height) * 0.55f, std::move(capture));
}

// The making alone: the capture is the player's, taken before.
void BM_Make(benchmark::State& state, std::string name, Size s, bool with_capture) {
  for (auto _ : state) {
    state.PauseTiming();
    auto capture = desktop(s, with_capture);
    state.ResumeTiming();
    auto effect = make(name, s, std::move(capture));
    benchmark::DoNotOptimize(effect.get());
    state.PauseTiming();
    effect.reset();
    state.ResumeTiming();
  }
}

void BM_Playback(benchmark::State& state, std::string name, Size s, bool with_capture) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(s.width) *
                                static_cast<std::size_t>(s.height));
  std::vector<double> frame_ms;
  std::vector<double> busy_ms;
  std::vector<double> spread_ms;
  double cpu_ms = 0;
  const auto workers = static_cast<double>(fx::worker_count());
  for (auto _ : state) {
    state.PauseTiming();
    auto effect = make(name, s, desktop(s, with_capture));
    std::ranges::fill(px, 0u);
    state.ResumeTiming();
    const std::size_t first = frame_ms.size();
    const double cpu_start = cpu_ms_of(CLOCK_PROCESS_CPUTIME_ID);
    double process_since = cpu_start;
    double thread_since = cpu_ms_of(CLOCK_THREAD_CPUTIME_ID);
    Clock::time_point since = Clock::now();
    const auto played = fx::play_headless(
        *effect, {px, s.width, s.height}, fx::kFramePeriod, [&](std::int64_t, float, fx::Canvas) {
          const Clock::time_point now = Clock::now();
          const double process = cpu_ms_of(CLOCK_PROCESS_CPUTIME_ID);
          const double thread = cpu_ms_of(CLOCK_THREAD_CPUTIME_ID);
          frame_ms.push_back(std::chrono::duration<double, std::milli>(now - since).count());
          const double main_ms = thread - thread_since;
          spread_ms.push_back(main_ms + std::max(process - process_since - main_ms, 0.0) / workers);
          process_since = cpu_ms_of(CLOCK_PROCESS_CPUTIME_ID);
          thread_since = cpu_ms_of(CLOCK_THREAD_CPUTIME_ID);
          since = Clock::now();
        });
    cpu_ms += cpu_ms_of(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
    if (!played) {
      state.SkipWithError(played.error().text().c_str());
      return;
    }
    const std::size_t count = frame_ms.size() - first;
    const std::size_t window = std::min<std::size_t>(60, count);
    std::size_t best = first;
    double best_sum = -1;
    double sum = 0;
    for (std::size_t i = first; i < frame_ms.size(); ++i) {
      sum += frame_ms[i];
      if (i >= first + window) sum -= frame_ms[i - window];
      if (i + 1 >= first + window && sum > best_sum) {
        best_sum = sum;
        best = i + 1 - window;
      }
    }
    busy_ms.insert(busy_ms.end(), frame_ms.begin() + static_cast<std::ptrdiff_t>(best),
                   frame_ms.begin() + static_cast<std::ptrdiff_t>(best + window));
  }
  std::ranges::sort(frame_ms);
  double sum = 0;
  for (const double ms : frame_ms) sum += ms;
  const std::size_t p95 = std::min(frame_ms.size() - 1, frame_ms.size() * 95 / 100);
  state.counters["frames"] =
      static_cast<double>(frame_ms.size()) / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu_ms / static_cast<double>(frame_ms.size());
  std::ranges::sort(spread_ms);
  state.counters["cpu_p95_ms"] = spread_ms[p95];
  state.counters["mean_ms"] = sum / static_cast<double>(frame_ms.size());
  state.counters["p95_ms"] = frame_ms[p95];
  state.counters["max_ms"] = frame_ms.back();
  std::ranges::sort(busy_ms);
  state.counters["busy_p95_ms"] = busy_ms[std::min(busy_ms.size() - 1, busy_ms.size() * 95 / 100)];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (std::uint8_t n = 0;; ++n) {
    const auto name = fx::effect_name(n);
    if (!name) break;
    for (const bool with_capture : {true, false}) {
      if (!with_capture && !distorts(*name)) continue;
      const std::string label =
          std::string(*name) + (distorts(*name) ? (with_capture ? "/capture" : "/bare") : "");
      for (const Size s : kSizes) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        auto* make_bench =
            benchmark::RegisterBenchmark(("Make/" + label + "/" + size).c_str(), BM_Make,
                                         std::string(*name), s, with_capture && distorts(*name))
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime();
        // Painting the untimed desktop dwarfs a cheap making, and the automatic count would
        // repeat it for minutes.
        if (with_capture && distorts(*name)) make_bench->Iterations(20);
        benchmark::RegisterBenchmark(("Playback/" + label + "/" + size).c_str(), BM_Playback,
                                     std::string(*name), s, with_capture && distorts(*name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
