// The legacy import as the command line runs it: a 2 MiB gestures file of
// 400 program targets read, converted and normalised into a configuration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "core/config/legacy/legacy_import.h"

namespace {

// Intents of every element and command kind, a menu among them.
std::string intents(int target) {
  std::string out;
  for (int i = 0; i < 12; ++i) {
    if (i > 0) out += ',';
    out += fmt::format(
        R"({{"Name":"Gesture {0}-{1}","ExecuteOnRecognize":{2},"Gesture":[)"
        R"({{"$type":"KeyDown","Key":"MOUSE:1"}},{{"$type":"Stroke","P":[0,0,{3},0,{3},-50,0,-50]}},)"
        R"({{"$type":"MoveToEdgeCorner","EdgeCorner":{{"Value":{4}}}}}],"Command":)",
        target, i, i % 2 ? "true" : "false", 50 + i, i % 16);
    switch (i % 4) {
      case 0:
        out += R"({"$type":"SendKeys","Keys":"^{TAB}","Mode":"Down","Secured":false})";
        break;
      case 1:
        out +=
            R"({"$type":"Cmd","Code":"start \"\" \"https://example.com/?q={WG_SELECTED_TEXT}\""})";
        break;
      case 2:
        out +=
            R"({"$type":"RunApp","Path":"C:\\Program Files\\Tool\\tool.exe","Args":"-n","RunAsAdmin":false})";
        break;
      default:
        out += R"({"$type":"Menu","Columns":1,"Commands":[)"
               R"({"Name":"Copy","Command":{"$type":"SendKeys","Keys":"^c"}},)"
               R"({"Name":"Close","Command":{"$type":"WindowControl","Command":"WINDOW_CLOSE"}},)"
               R"({"Name":"Mute","Command":{"$type":"SystemFunctionKey","Key":"VOLUME_MUTE"}}]})";
    }
    out += '}';
  }
  return out;
}

const std::string& gestures() {
  static const std::string kText = [] {
    std::string text =
        R"({"General":{"Id":"g","Name":"General","Intents":[)" + intents(0) + R"(]},"Apps":[)";
    for (int t = 1; t <= 512; ++t) {
      if (t > 1) text += ',';
      text +=
          fmt::format(R"({{"Path":"C:\\Apps\\app{0}.exe","Id":"a{0}","Name":"App {0}","Intents":[)",
                      t) +
          intents(t) + "]}";
    }
    return text + "]}";
  }();
  return kText;
}

void BM_ConvertLegacyImport(benchmark::State& state) {
  for (auto _ : state) {
    auto config = tw::legacy::convert_legacy_import(gestures());
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gestures().size()));
  state.counters["file_bytes"] = static_cast<double>(gestures().size());
}
BENCHMARK(BM_ConvertLegacyImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
