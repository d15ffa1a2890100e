// JSON layer throughput on a 1 MiB configuration-shaped text: reading it into
// a Value, skipping it, and writing it back in both layouts.
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"

namespace {

using tw::json::Value;

// One binding as the settings writer lays it out (compact; pretty-printed below).
std::string binding(int i) {
  // Binding 0 gets the id b0000000186a0, which is 100000 in 12 hex digits. The raw string keeps \t
  // and \" as JSON escapes, so reading has to decode them and writing has to encode them again.
  return fmt::format(
      R"({{"id":"b{:012x}","gesture":"g{}","pattern":[{{"type":"press","key":"mouse:right"}},)"
      R"({{"type":"trace","points":[0,0,50,0,50,50,100,50]}}],"action":{{"type":"key_sequence",)"
      R"("keys":"^+{{TAB}} 复制\t\"文本\"","mode":"down_up","secured":false}},)"
      R"("execute_on_match":{},"hide_label":false}})",
      100000 + i, i % 40, i % 3 == 0 ? "true" : "false");
}

std::string configuration_text() {
  std::string compact = R"({"version":4,"scopes":[)";
  std::string pretty;
  // The size tested is that of the pretty text, so the result is at least 1,048,576 bytes and goes
  // over by less than one scope's worth.
  for (int s = 0; pretty.size() < (1u << 20); ++s) {
    if (s > 0) compact += ',';
    compact += fmt::format(
        R"({{"id":"app-{}","name":"浏览器 {}","kind":"app","exe":"C:\\Program Files\\app.exe",)"
        R"("inherit_global":true,"order":{},"opacity":0.85,"bindings":[)",
        1700000000000 + s, s, s);
    for (int b = 0; b < 20; ++b) {
      if (b > 0) compact += ',';
      // Numbers run on across scopes, which keeps ids distinct: binding 5 of scope 2 is number 45.
      compact += binding(s * 20 + b);
    }
    // Closes this scope only; the scopes array stays open for the next one.
    compact += "]}";
    // A closed copy, so that `compact` itself can keep growing in the next round.
    std::string whole = compact + R"(],"settings":{"language":"zh-CN","trail_width":2.5}})";
    pretty = tw::json::to_pretty(*tw::json::parse(whole));
  }
  return pretty;
}

// Built on first use, which every benchmark makes before its timed loop.
const std::string& text() {
  static const std::string kText = configuration_text();
  return kText;
}

void BM_ReadValue(benchmark::State& state) {
  const std::string& input = text();
  for (auto _ : state) {
    auto v = tw::json::parse(input);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_ReadValue)->Unit(benchmark::kMillisecond);

void BM_Skip(benchmark::State& state) {
  const std::string& input = text();
  for (auto _ : state) {
    // A Reader moves through its input, so each pass needs a new one. Its single skip covers the
    // whole document, which is one value, without making a Value.
    tw::json::Reader in(input);
    auto st = in.skip();
    benchmark::DoNotOptimize(st);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_Skip)->Unit(benchmark::kMillisecond);

void BM_WritePretty(benchmark::State& state) {
  // Parsed once before the loop, so only writing is timed.
  const Value v = *tw::json::parse(text());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = tw::json::to_pretty(v);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WritePretty)->Unit(benchmark::kMillisecond);

void BM_WriteCompact(benchmark::State& state) {
  const Value v = *tw::json::parse(text());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = tw::json::to_compact(v);
    // Counts the compact output, which is shorter than the indented text; the byte rate therefore
    // rests on a different length from that of BM_WritePretty, though both write the same value.
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
