// The other tool's import as the settings program runs it: a synthetic 5 MB
// settings file (300 gestures of 3 strokes of 100 points, 60 applications of
// 25 actions) analysed, and the whole plan applied to a configuration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/config/strokesplus/analysis.h"
#include "core/config/strokesplus/apply.h"

namespace {

// Straight strokes at one of eight angles, or a circle every third gesture.
std::string stroke(int gesture, int s) {
  std::string out = R"({"Points":[)";
  // Steps of 45 degrees: gesture 4, stroke 1 gives 5 % 8 = 5, so 225 degrees. For a circle the
  // angle only moves the starting point.
  const double angle = std::numbers::pi / 4 * ((gesture + s) % 8);
  for (int k = 0; k < 100; ++k) {
    double x = 0;
    double y = 0;
    if (gesture % 3 == 0) {
      // Dividing by 99 rather than 100 closes the circle, as k = 99 gives a full turn and lands on
      // the first point again.
      const double a = 2 * std::numbers::pi * k / 99.0;
      x = 200 + 120 * std::cos(a + angle);
      y = 200 + 120 * std::sin(a + angle);
    } else {
      // Lines start at the origin and end 99 * 3.125 = 309.375 units away. Angles beyond 90
      // degrees give negative coordinates.
      x = 3.125 * k * std::cos(angle);
      y = 3.125 * k * std::sin(angle);
    }
    out += fmt::format(R"({}{{"X":{:.3f},"Y":{:.3f}}})", k ? "," : "", x, y);
  }
  return out + "]}";
}

std::string action(int app, int a) {
  std::string steps;
  for (int s = 0; s < 8; ++s) {
    if (s) steps += ',';
    // Doubled braces are how fmt prints a single one, so the value in the JSON reads ^{TAB}.
    steps += fmt::format(
        R"({{"Sequence":{},"Active":true,"Method":"SendKeys","Assembly":null,)"
        R"("MethodParameters":[{{"Name":"sendKeysString","Value":"^{{TAB}}","FromStack":false,)"
        R"("LeaveOnStack":false,"BuiltIn":false}}]}})",
        s);
  }
  // Gestures are handed out in turn: application 1 starts at gesture 25, and application 12 is
  // back at (12 * 25) % 300 = 0. The 1,500 actions thus name each of the 300 gestures five times.
  // The name must keep the form settings() writes, or the actions would point at no gesture.
  return fmt::format(
      R"({{"Description":"Action {0} of application {1}","Category":"Keys","Active":true,)"
      R"("MatchCount":{2},"GestureName":"Gesture {3}","Control":{4},"Alt":false,"Shift":false,)"
      R"("Left":false,"Middle":false,"Right":false,"X1":false,"X2":false,"WheelUp":false,)"
      R"("WheelDown":false,"UseSecondaryStrokeButton":false,"SynapticFingers":0,"Type":0,)"
      R"("Script":"","Steps":[{5}]}})",
      a, app, a % 7, (app * 25 + a) % 300, a % 2 ? "true" : "false", steps);
}

// Built on the first call and kept, so both benchmarks read the same text.
const std::string& settings() {
  static const std::string kText = [] {
    std::string text = R"({"Version":"0.5.7.1","StrokeButton":2097152,"Gestures":[)";
    for (int g = 0; g < 300; ++g) {
      text += fmt::format(R"({}{{"Name":"Gesture {}","PointPatterns":[)", g ? "," : "", g);
      for (int s = 0; s < 3; ++s) text += (s ? "," : "") + stroke(g, s);
      text += "]}";
    }
    text += R"(],"GlobalApplication":{"Description":"Global","Active":true,"Actions":[]},)"
            R"("Applications":[)";
    for (int app = 0; app < 60; ++app) {
      // The raw string keeps both backslashes. JSON reads them as one, so the pattern for
      // application 0 is app0\.exe|tool0\.exe, with the dot taken literally.
      text += fmt::format(
          R"({}{{"Description":"Application {}","Active":true,)"
          R"("FileName":{{"Value":"app{}\\.exe|tool{}\\.exe","IsRegex":true}},"Actions":[)",
          app ? "," : "", app, app, app);
      for (int a = 0; a < 25; ++a) text += (a ? "," : "") + action(app, a);
      text += "]}";
    }
    return text + "]}";
  }();
  return kText;
}

void BM_SpAnalyze(benchmark::State& state) {
  for (auto _ : state) {
    auto plan = tw::strokesplus::sp_analyze(settings());
    if (!plan) state.SkipWithError(plan.error().text().c_str());
    benchmark::DoNotOptimize(plan);
  }
  state.counters["file_bytes"] = static_cast<double>(settings().size());
}
BENCHMARK(BM_SpAnalyze)->Unit(benchmark::kMillisecond);

// The analysis and the list of ids are prepared once, ahead of the loop, so the time covers
// applying the plan and counting the bindings of the result.
void BM_SpApplyWholeSelection(benchmark::State& state) {
  const auto plan = tw::strokesplus::sp_analyze(settings());
  if (!plan) {
    state.SkipWithError(plan.error().text().c_str());
    return;
  }
  // Takes the id of every library item and of every binding in every scope, so nothing in the plan
  // is left out.
  std::vector<std::string> selected;
  for (const auto& item : plan->library) selected.push_back(item.id);
  for (const auto& scope : plan->scopes) {
    for (const auto& b : scope.bindings) selected.push_back(b.id);
  }
  // The import goes into a configuration with a single scope, "global", to which no bindings are
  // added here.
  tw::config::Config current;
  current.scopes.emplace_back().id = "global";
  std::size_t bindings = 0;
  for (auto _ : state) {
    auto config = tw::strokesplus::sp_apply(current, *plan, selected,
                                            tw::strokesplus::ImportMode::kMerge, " (review)");
    // Reset on each pass, so the counter reports the bindings after one import and not a sum over
    // all passes.
    bindings = 0;
    for (const auto& s : config.scopes) bindings += s.bindings.size();
    benchmark::DoNotOptimize(config);
  }
  state.counters["selected"] = static_cast<double>(selected.size());
  state.counters["bindings"] = static_cast<double>(bindings);
}
BENCHMARK(BM_SpApplyWholeSelection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
