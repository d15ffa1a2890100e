// Cost of log_line on the caller's side while the writer thread runs: a hook
// callback logs, so a call must stay far below a millisecond and never wait.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "core/os/log/log.h"
#include "core/os/log/ring.h"
#include "support/temp_dir.h"

namespace {

// A running log writing to a temporary file, echoing nowhere.
struct RunningLog {
  RunningLog() : log(nullptr) {
    if (!log.init(dir / "tracewhirl.log", [] { return std::string("2025-03-07 09:05:02.045"); })) {
      std::fprintf(stderr, "log did not start\n");
    }
  }
  ~RunningLog() { log.stop(); }
  tw::testing::TempDir dir;
  tw::log::Log log;
};

constexpr std::string_view kTarget = "C:/Program Files/Microsoft VS Code/Code.exe";

// The 120-byte line of these benchmarks: a fixed text with a button name,
// two coordinates, a program path and a scope name filled in.
void build_sample_line(tw::log::LineBuilder& line) {
  line.format("{} 按下 ({},{})，开始捕获：{} 作用域 {}", "右键", -1280, 734, kTarget,
              "global-default-scope");
}

// One log for every benchmark and thread, as in the program.
RunningLog& running_log() {
  static RunningLog running;
  return running;
}

// Sending into a ring that has room (the running log's ring is mostly full
// in the loops below, since the writer makes a system call per line): one
// push of a built 120-byte line and the writer's pop, on one thread. It runs
// first, while no writer sleeps: a sleeping waiter whose address shares the
// library's wait-table entry would make every notify a system call.
void BM_RingPushWithRoom(benchmark::State& state) {
  static tw::log::BoundedRing<tw::log::LogMessage, tw::log::kChannelCapacity> ring;
  tw::log::LineBuilder line(std::string(120, 'x'));
  tw::log::LogMessage out;
  for (auto _ : state) {
    ring.try_push([&](tw::log::LogMessage& slot) { slot.emplace<tw::log::LineBuilder>(line); });
    ring.try_pop(out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RingPushWithRoom);

// The sample line logged in a tight loop while the writer runs; the writer is
// slower than the callers, so most of these lines find the ring full.
void BM_LogLineFormatted120(benchmark::State& state) {
  RunningLog& running = running_log();
  std::size_t bytes = 0;
  for (auto _ : state) {
    tw::log::LineBuilder line;
    build_sample_line(line);
    bytes = line.size();
    running.log.line(line);
  }
  state.counters["line_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_LogLineFormatted120)->Threads(1)->Threads(4);

// The same line logged now and then, as hooks do: the writer has drained
// the ring and sleeps, so each call also wakes it. Only the call is timed.
void BM_LogLineFormatted120Idle(benchmark::State& state) {
  RunningLog& running = running_log();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tw::log::LineBuilder line;
    build_sample_line(line);
    running.log.line(line);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
BENCHMARK(BM_LogLineFormatted120Idle)->UseManualTime()->Iterations(2000);

// The building alone in the same rhythm, to tell the wake from cold caches.
void BM_BuildLineOnlyIdle(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tw::log::LineBuilder line;
    build_sample_line(line);
    benchmark::DoNotOptimize(line);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}
BENCHMARK(BM_BuildLineOnlyIdle)->UseManualTime()->Iterations(2000);

// A 120-byte plain text, the cheapest path.
void BM_LogLineText120(benchmark::State& state) {
  RunningLog& running = running_log();
  const std::string text(120, 'x');
  for (auto _ : state) running.log.line(tw::log::LineBuilder(text));
}
BENCHMARK(BM_LogLineText120);

// The same line built without sending, and plain fmt formatting of it into a
// stack buffer for comparison.
void BM_BuildLineOnly(benchmark::State& state) {
  for (auto _ : state) {
    tw::log::LineBuilder line;
    build_sample_line(line);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_BuildLineOnly);

void BM_PlainFmtFormatToN(benchmark::State& state) {
  for (auto _ : state) {
    char buf[2048];
    auto r = fmt::format_to_n(buf, sizeof buf, "{} 按下 ({},{})，开始捕获：{} 作用域 {}", "右键",
                              -1280, 734, kTarget, "global-default-scope");
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_PlainFmtFormatToN);

}  // namespace

BENCHMARK_MAIN();
