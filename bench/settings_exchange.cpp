// Cost of the settings window's autosave, which sends the whole configuration:
// a generated argument of about 2 MB (4,000 bindings, one in ten a shape of
// five 128-number templates) read from its parsed value tree into a Config,
// and the Config written back as the compact exchange text.
#include <string>

#include <benchmark/benchmark.h>

#include "core/base/json/reader.h"
#include "core/config/config/config.h"
#include "settings/ipc/config_exchange.h"

namespace {

namespace config = tw::config;

// The kind repeats every five bindings. Shapes fall on multiples of ten, so every shape binding
// carries a key sequence.
config::Action action_for(int i) {
  switch (i % 5) {
    case 0:
      return config::KeySequence{"^+{TAB}", config::KeySequenceMode::kDownUp, false};
    case 1:
      return config::Preset{"window.minimize", {}};
    case 2:
      return config::OpenUrl{"https://example.org/search?q=%TW_SELECTED_TEXT%", std::nullopt};
    case 3: {
      config::LaunchApp launch;
      launch.exe = "C:\\Program Files\\Editor\\editor.exe";
      launch.args = "--new-window";
      return launch;
    }
    default:
      return config::Shell{"echo " + std::to_string(i)};
  }
}

config::Step stroke_for(int i) {
  if (i % 10 == 0) {
    config::ShapeStep shape;
    for (int t = 0; t < 5; ++t) {
      std::vector<std::int32_t> samples(128);
      // The remainder is 0 to 2000, so samples stay within -1000 to 1000. For i = 10, t = 1, k = 2
      // the sum is 43, giving -957.
      for (int k = 0; k < 128; ++k) samples[k] = ((i + 7 * t + 13 * k) % 2001) - 1000;
      shape.templates.push_back(std::move(samples));
    }
    return shape;
  }
  // Three points with varied middle x and last y, repeating every 12 bindings; i = 5 gives (0,0),
  // (50,50), (100,100).
  return config::TraceStep{{0, 0, 50 * (i % 4), 50, 100, 50 * (i % 3)}};
}

config::Config generated_config() {
  config::Config out;
  for (int s = 0; s < 40; ++s) {
    config::Scope scope;
    scope.id = "scope-" + std::to_string(s);
    scope.name = "Program " + std::to_string(s);
    scope.kind = s == 0 ? config::ScopeKind::kGlobal : config::ScopeKind::kApp;
    // Scope 0 is the global one and keeps `app` unset; the other 39 each name their own
    // executable.
    if (s > 0) {
      scope.app.emplace();
      scope.app->exe = "program" + std::to_string(s) + ".exe";
    }
    for (int b = 0; b < 100; ++b) {
      // Runs from 0 to 3999 across all scopes, so ids, names and added_at values never repeat.
      const int i = s * 100 + b;
      config::Binding binding;
      binding.id = "b" + std::to_string(i);
      binding.name = "Binding number " + std::to_string(i);
      binding.pattern = {config::PressStep{config::MouseKey{config::MouseButton::kRight}},
                         stroke_for(i)};
      binding.action = action_for(i);
      binding.added_at = 1767225600 + i;
      scope.bindings.push_back(std::move(binding));
    }
    out.scopes.push_back(std::move(scope));
  }
  return out;
}

tw::json::Value generated_argument(std::size_t& bytes) {
  std::string text = R"({"config":)";
  // The writer appends to `text`, which is why the opening brace and key survive. The wrapper adds
  // 11 characters, so `bytes` here is 11 more than BM_WriteConfigExchange reports.
  tw::settings::write_config_exchange(generated_config(), text);
  text += "}";
  bytes = text.size();
  return *tw::json::parse(text);
}

void BM_ReadConfigArgument(benchmark::State& state) {
  std::size_t bytes = 0;
  // Generating, writing and parsing all happen here, once, so the loop times only the step from
  // value tree to Config, including the release of each result.
  const tw::json::Value arguments = generated_argument(bytes);
  for (auto _ : state) {
    auto config = tw::settings::read_config_argument(arguments, "config");
    if (!config) state.SkipWithError(config.error().reason.c_str());
    benchmark::DoNotOptimize(config);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadConfigArgument)->Unit(benchmark::kMillisecond);

void BM_WriteConfigExchange(benchmark::State& state) {
  const config::Config config = generated_config();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new string each time keeps the appending writer from piling up output, and puts the
    // buffer's growth into the measured time.
    std::string text;
    tw::settings::write_config_exchange(config, text);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteConfigExchange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
