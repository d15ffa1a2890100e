// Cost of log_line on the caller's side while the writer thread runs: a hook
// callback logs, so a call must stay far below a millisecond and never wait.
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "core/log/log.h"

namespace {

namespace fs = std::filesystem;

// A running log writing to a temporary file, echoing to /dev/null.
struct RunningLog {
  RunningLog() : out(std::fopen("/dev/null", "w")), log(out) {
    char pattern[] = "/tmp/tw-bench-log-XXXXXX";
    dir = ::mkdtemp(pattern);
    if (!log.init(dir / "tracewhirl.log", [] { return std::string("2025-03-07 09:05:02.045"); })) {
      std::fprintf(stderr, "log did not start\n");
    }
  }
  ~RunningLog() {
    log.stop();
    std::fclose(out);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::FILE* out;
  tw::log::Log log;
};

// One log for every benchmark and thread, as in the program.
RunningLog& running_log() {
  static RunningLog running;
  return running;
}

// A 120-byte line: a fixed text with a button name, two coordinates and a
// program path filled in.
void BM_LogLineFormatted120(benchmark::State& state) {
  RunningLog& running = running_log();
  const std::string target = "C:/Program Files/Microsoft VS Code/Code.exe";
  std::size_t bytes = 0;
  for (auto _ : state) {
    tw::log::LineBuilder line;
    line.format("{} 按下 ({},{})，开始捕获：{} 作用域 {}", "右键", -1280, 734, target,
                "global-default-scope");
    bytes = line.size();
    running.log.line(line);
  }
  state.counters["line_bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_LogLineFormatted120)->Threads(1)->Threads(4);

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
  const std::string target = "C:/Program Files/Microsoft VS Code/Code.exe";
  for (auto _ : state) {
    tw::log::LineBuilder line;
    line.format("{} 按下 ({},{})，开始捕获：{} 作用域 {}", "右键", -1280, 734, target,
                "global-default-scope");
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_BuildLineOnly);

void BM_PlainFmtFormatToN(benchmark::State& state) {
  const std::string target = "C:/Program Files/Microsoft VS Code/Code.exe";
  for (auto _ : state) {
    char buf[2048];
    auto r = fmt::format_to_n(buf, sizeof buf, "{} 按下 ({},{})，开始捕获：{} 作用域 {}", "右键",
                              -1280, 734, target, "global-default-scope");
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_PlainFmtFormatToN);

}  // namespace

BENCHMARK_MAIN();
