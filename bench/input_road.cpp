// The input road inside the mouse hook: a move that adds nothing, every
// move of a recorded 1000-move stroke (mean and slowest), and the release of
// a 1024-point stroke, against a host and overlay that do nothing and a
// configuration of 60 bindings.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/base/clock/virtual_clock.h"
#include "core/config/config/config.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "engine/input/handler.h"
#include "engine/state/lifecycle.h"

namespace {

using namespace tw;
using namespace tw::engine;
using tw::config::MouseButton;
using SteadyClock = std::chrono::steady_clock;

// Feeds presses, moves and releases to handle_input_event on an engine whose host gives fixed
// answers and whose overlay draws nothing, which leaves the engine's own work to be timed. Each
// benchmark makes its own Road, a virtual clock and an engine with sixty trace bindings, so no
// stroke carries over from one benchmark to another. A stroke begins with a right press at (500,
// 500), and recorded_stroke supplies the moves that follow it. Time on the engine's clock passes
// only where a benchmark advances it, while the stroke benchmarks measure with steady_clock and
// hand in manual times that leave out their setup.
class NullOverlay final : public Overlay {
 public:
  void set_trail_color(std::string_view) override {}
  void set_trail_width(double) override {}
  void set_label_font_size(std::uint32_t) override {}
  void begin_trail(std::int32_t, std::int32_t) override {}
  void extend_trail(std::int32_t x, std::int32_t) override { benchmark::DoNotOptimize(x); }
  void clear_trail() override {}
  void fade_trail() override {}
  void fade_tick() override {}
  void show_label(std::string_view, std::int32_t, std::int32_t, std::string_view) override {}
  void hide_label() override {}
  zones::Rect bounds() override { return {0, 0, 1920, 1080}; }
};

class NullHost final : public Host {
 public:
  // One monitor, the same rectangle that NullOverlay gives as its bounds.
  std::vector<zones::Rect> monitor_rects() override { return {{0, 0, 1920, 1080}}; }
  std::optional<TargetWindow> window_at_point(std::int32_t, std::int32_t) override {
    // The same window at every point; the two checks below answer false for it, so it counts
    // neither as the engine's own or a shell window nor as the settings window.
    return TargetWindow{"Notepad", "C:\\Windows\\notepad.exe", 42, 7, false, false};
  }
  bool is_own_or_shell_window(const TargetWindow&) override { return false; }
  bool is_settings_window(const TargetWindow&) override { return false; }
  std::string window_title(std::uint64_t) override { return "Untitled"; }
  std::optional<TargetWindow> fullscreen_foreground_window() override { return std::nullopt; }
  void replay_button(MouseButton, ButtonReplay) override {}
  void run_action(const config::Action&, const std::optional<TargetWindow>&, const vars::Variables&,
                  std::int32_t, std::int32_t) override {}
  void run_action_releasing_button(const std::optional<config::Action>&,
                                   const std::optional<TargetWindow>&, const vars::Variables&,
                                   std::int32_t, std::int32_t, MouseButton) override {}
  ScreenPoint hint_anchor(std::int32_t x, std::int32_t y) override { return {x, y - 40}; }
  MonitorArea monitor_at_point(std::int32_t, std::int32_t) override { return {}; }
  void show_panel(const PanelModel&) override {}
  void hide_panel() override {}
  // The caller owns the overlay, and each call makes a new one.
  std::unique_ptr<Overlay> create_overlay(std::string_view, double) override {
    return std::make_unique<NullOverlay>();
  }
  void submit_shape_samples(std::vector<std::int32_t>) override {}
  std::optional<LocalDateTime> local_time() override { return std::nullopt; }
  std::optional<TargetWindow> foreground_window() override { return std::nullopt; }
  ScreenPoint cursor_pos() override { return {}; }
  std::vector<std::uint16_t> pressed_modifiers() override { return {}; }
  std::vector<std::uint16_t> release_modifiers() override { return {}; }
  std::vector<std::string> ui_languages() override { return {"en-US"}; }
  void refresh_tray_icon() override {}
  void trim_working_set() override {}
  void start_effect(std::uint8_t, std::int32_t, std::int32_t) override {}
};

// 56 two-segment and 4 one-segment trace bindings on the right button.
config::Config sixty_bindings() {
  constexpr std::array<std::array<std::int32_t, 2>, 8> kDirs = {
      {{50, 0}, {-50, 0}, {0, 50}, {0, -50}, {50, 50}, {-50, 50}, {50, -50}, {-50, -50}}};
  config::Scope global;
  global.id = "global";
  global.name = "global";
  // Takes a flat x, y, x, y list, which must have an even length, and shifts it so that its
  // smallest x and y become 0.
  auto add = [&](std::vector<std::int32_t> points) {
    // Starting the minimums at 0 is right because every list passed in contains the point (0, 0),
    // so neither can lie above 0.
    std::int32_t min_x = 0, min_y = 0;
    for (std::size_t i = 0; i < points.size(); i += 2) {
      min_x = std::min(min_x, points[i]);
      min_y = std::min(min_y, points[i + 1]);
    }
    // Left then up comes in as 0,0, -50,0, -50,-50; both minimums are -50, so it is stored as
    // 50,50, 0,50, 0,0.
    for (std::size_t i = 0; i < points.size(); i += 2) {
      points[i] -= min_x;
      points[i + 1] -= min_y;
    }
    config::Binding b;
    b.name = "bench";
    // The press step names the right button, the one the benchmarks hold down while they move.
    b.pattern = {config::PressStep{config::MouseKey{config::MouseButton::kRight}},
                 config::TraceStep{std::move(points)}};
    global.bindings.push_back(std::move(b));
  };
  for (const auto& a : kDirs) {
    for (const auto& b : kDirs) {
      // The same direction twice would be one straight line, the shape of a one-segment trace.
      // Skipping it leaves 8 × 7 = 56 ordered pairs.
      if (a == b) continue;
      // Points are positions, not steps: the second segment is added to the end of the first, so
      // right then down gives 0,0, 50,0, 50,50.
      add({0, 0, a[0], a[1], a[0] + b[0], a[1] + b[1]});
    }
  }
  // Only the first four directions, right, left, down and up, which brings the total to 60.
  for (std::size_t i = 0; i < 4; ++i) add({0, 0, kDirs[i][0], kDirs[i][1]});
  config::Config config;
  config.scopes.push_back(std::move(global));
  return config;
}

// Log lines go through the running log's channel, as in the engine.
void start_log_once() {
  // A function-local static, so the log is started once per process however many Roads are made.
  // If starting fails, the value is just false and the benchmarks go on.
  static const bool started = [] {
    const auto path = std::filesystem::temp_directory_path() / "tw_bench_input_road.log";
    return init_log(path, [] { return std::string("bench"); }).has_value();
  }();
  benchmark::DoNotOptimize(started);
}

struct Road {
  // The body runs after the member initialisers: the log is started once the engine has been made,
  // and before the first event.
  Road() { start_log_once(); }
  // Must stay declared before the engine, whose initialiser uses it; members are destroyed in
  // reverse order, so it also outlives the engine.
  VirtualClock clock;
  std::optional<Engine> engine =
      new_engine(sixty_bindings(), std::nullopt, std::make_unique<NullHost>(), clock);
};

// A recorded stroke: right, down, left, then up, moving `shortest` to 3
// pixels (moves below 2 pixels add no point).
std::vector<ScreenPoint> recorded_stroke(std::size_t moves, ScreenPoint start,
                                         std::int32_t shortest) {
  constexpr std::array<std::array<std::int32_t, 2>, 4> kLegs = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
  std::vector<ScreenPoint> out;
  ScreenPoint p = start;
  for (std::size_t i = 0; i < moves; ++i) {
    // Splits the moves into four nearly equal legs: with 1000 moves, index 249 is still on leg 0
    // and index 250 begins leg 1.
    const auto& leg = kLegs[(i * kLegs.size()) / moves];
    // Lengths cycle from `shortest` up to 3: 1, 2, 3 for 1, and 2, 3 for 2. `shortest` must stay
    // below 4, since 4 would make this a remainder by zero.
    const std::int32_t len =
        shortest + static_cast<std::int32_t>(i % static_cast<std::size_t>(4 - shortest));
    p = {p.x + leg[0] * len, p.y + leg[1] * len};
    // The start itself is not in the list, because the press supplies it: from (500, 500) with
    // `shortest` 1 the first entries are (501, 500), (503, 500) and (506, 500).
    out.push_back(p);
  }
  return out;
}

void BM_MoveWithoutStep(benchmark::State& state) {
  Road road;
  Engine& e = *road.engine;
  handle_input_event(e, MouseDown{MouseButton::kRight, 500, 500}, false);
  std::int32_t i = 0;
  for (auto _ : state) {
    // Alternates between x = 500 and x = 503, so the pointer never gets further than 3 pixels from
    // the press. The button stays down for the whole run.
    const Verdict verdict = handle_input_event(e, MouseMove{500 + 3 * (i++ & 1), 500}, false);
    benchmark::DoNotOptimize(verdict);
  }
}
BENCHMARK(BM_MoveWithoutStep);

// Moves `state.range(0)` milliseconds apart on the engine clock (1: a
// 1000 Hz mouse, 8: 125 Hz). Counters in microseconds: the mean move, and
// each stroke's slowest move, whose median is the typical worst move; the
// largest also counts the times the machine took the thread away.
void BM_RecordedStrokeMoves(benchmark::State& state) {
  Road road;
  Engine& e = *road.engine;
  const std::vector<ScreenPoint> stroke = recorded_stroke(1000, {500, 500}, 1);
  const std::chrono::milliseconds apart(state.range(0));
  std::vector<double> stroke_worst_us;
  SteadyClock::duration all_moves{};
  for (auto _ : state) {
    handle_input_event(e, MouseDown{MouseButton::kRight, 500, 500}, false);
    SteadyClock::duration total{};
    SteadyClock::duration worst{};
    for (const ScreenPoint& p : stroke) {
      // Advanced before t0, so the clock's own work is not counted as part of the move.
      road.clock.advance(apart);
      const auto t0 = SteadyClock::now();
      handle_input_event(e, MouseMove{p.x, p.y}, false);
      const auto spent = SteadyClock::now() - t0;
      total += spent;
      worst = std::max(worst, spent);
    }
    stroke_worst_us.push_back(std::chrono::duration<double, std::micro>(worst).count());
    all_moves += total;
    // Only the summed moves count as the iteration's time; the press, the Escape and the release
    // stay outside it.
    state.SetIterationTime(std::chrono::duration<double>(total).count());
    handle_input_event(e, KeyDown{vk::kEscape}, false);
    // Pairs with the press, so that the next iteration can press the button again.
    handle_input_event(e, MouseUp{MouseButton::kRight, 0, 0}, false);
  }
  // Without a finished stroke, the mean would divide by zero and the median and maximum would read
  // an empty vector.
  if (stroke_worst_us.empty()) return;
  state.counters["move_mean_us"] = std::chrono::duration<double, std::micro>(all_moves).count() /
                                   static_cast<double>(stroke_worst_us.size() * stroke.size());
  std::ranges::sort(stroke_worst_us);
  // The middle after sorting; for an even number it is the upper of the two, such as the fourth of
  // six.
  state.counters["slowest_median_us"] = stroke_worst_us[stroke_worst_us.size() / 2];
  state.counters["slowest_max_us"] = stroke_worst_us.back();
}
// Two runs of the same stroke: its 1000 moves cover 1 second of engine time in the first and 8
// seconds in the second.
BENCHMARK(BM_RecordedStrokeMoves)->ArgName("ms_apart")->Arg(1)->Arg(8)->UseManualTime();

void BM_ReleaseOf1024Points(benchmark::State& state) {
  Road road;
  Engine& e = *road.engine;
  // 1023 moves and the press make 1024 points. The shortest move is 2 pixels here because a
  // shorter one would add no point and leave the stroke short.
  const std::vector<ScreenPoint> stroke = recorded_stroke(1023, {500, 500}, 2);
  for (auto _ : state) {
    handle_input_event(e, MouseDown{MouseButton::kRight, 500, 500}, false);
    for (const ScreenPoint& p : stroke) handle_input_event(e, MouseMove{p.x, p.y}, false);
    const auto t0 = SteadyClock::now();
    const Verdict verdict = handle_input_event(e, MouseUp{MouseButton::kRight, 0, 0}, false);
    // The points can still be read after the release. A different count, for instance after a
    // change to the smallest step that adds a point, is reported as an error instead of passing as
    // a 1024-point result.
    if (e.points.size() != 1024) state.SkipWithError("the stroke is not 1024 points");
    state.SetIterationTime(std::chrono::duration<double>(SteadyClock::now() - t0).count());
    benchmark::DoNotOptimize(verdict);
  }
  state.counters["points"] = 1024;
}
BENCHMARK(BM_ReleaseOf1024Points)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
