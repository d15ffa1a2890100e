/*
 * Answers the engine's questions about windows, monitors, keys and time with direct system
 * queries, and passes slow or input-sending work to detached threads. Several queries run under an
 * ActivityScope, so a stall can be traced to its phase. Work for another thread captures copies,
 * because the engine's references may be gone by the time it runs. Results of sending and of
 * starting threads are dropped, so the engine does not learn of a failure there.
 */
#include "win/host/windows_host.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/base/text/ascii.h"
#include "core/gesture/scopes/exe_match.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "labs/runtime/events.h"
#include "labs/win/monitors.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/monitor/monitor.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "win/actions/executor.h"
#include "win/activity/activity.h"
#include "win/effect/launch.h"
#include "win/input/injection.h"
#include "win/overlay/trail_overlay.h"
#include "win/panel/panel_window.h"
#include "win/target/target_windows.h"
#include "win/tray/control_window.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr std::string_view kWorkerName = "tw-worker";

// Clamps to the 32-bit range instead of wrapping: 2147483650 becomes 2147483647.
constexpr std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Side-neutral codes, enough to tell which modifiers take part; the Windows keys are not among
// them.
constexpr std::array<std::uint16_t, 3> kPressedModifiers = {vk::kControl, vk::kShift, vk::kMenu};
// Side-specific codes, because a release has to name the very key that is down.
constexpr std::array<std::uint16_t, 8> kReleasedModifiers = {
    vk::kLControl, vk::kRControl, vk::kLShift, vk::kRShift,
    vk::kLMenu,    vk::kRMenu,    vk::kLWin,   vk::kRWin};

// Keeps the table's order, so the result and any releases made from it come in a fixed order.
template <std::size_t N>
std::vector<std::uint16_t> held_keys(const std::array<std::uint16_t, N>& keys) {
  std::vector<std::uint16_t> held;
  for (const std::uint16_t k : keys) {
    if (p::key_down(k)) held.push_back(k);
  }
  return held;
}

// A record the system refuses is lost like a dropped click; nothing to retry.
void send_button(config::MouseButton button, bool down) {
  (void)send_marked_input(button_input(button, down));
}

class WindowsHost final : public engine::Host {
 public:
  std::vector<zones::Rect> monitor_rects() override {
    ActivityScope mark(Phase::kMonitorQuery, 0);
    return win::monitor_rects();
  }

  std::optional<TargetWindow> window_at_point(std::int32_t x, std::int32_t y) override {
    ActivityScope mark(Phase::kWindowUnderCursor, 0);
    return window_at_point_record(x, y);
  }

  // Own windows are known by process, shell windows by class; either one is enough.
  bool is_own_or_shell_window(const TargetWindow& target) override {
    return target.process_id == p::current_process_id() || is_shell_class(target.window_class);
  }

  // The running process itself never counts, but another process with the same exe name does, as
  // does the settings program. Only the file name is compared, ignoring ASCII case; a target
  // without a known path gives false.
  bool is_settings_window(const TargetWindow& target) override {
    if (target.process_id == p::current_process_id() || !target.program_path) return false;
    const std::string_view name = exe_file_name(*target.program_path);
    return text::ascii_iequals(name, kSettingsExeName) || text::ascii_iequals(name, own_exe_name());
  }

  std::string window_title(std::uint64_t window) override {
    ActivityScope mark(Phase::kWindowUnderCursor, 0);
    return p::window_text(p::Window{window}, 512).value_or(std::string{});
  }

  std::optional<TargetWindow> fullscreen_foreground_window() override {
    ActivityScope mark(Phase::kFullscreenCheck, 0);
    return fullscreen_foreground_record();
  }

  // One thread sends both records, so the press always goes before the release. Any replay other
  // than kClick sends the press alone and leaves the button down until some other release arrives.
  void replay_button(config::MouseButton button, engine::ButtonReplay replay) override {
    (void)start_detached(std::string(kWorkerName), "replay_button", [button, replay] {
      send_button(button, true);
      if (replay == engine::ButtonReplay::kClick) send_button(button, false);
    });
  }

  // The hint goes out first, on the calling thread, so its time is that of the trigger and not of
  // the worker's start.
  void run_action(const config::Action& action, const std::optional<TargetWindow>& target,
                  const vars::Variables& variables, std::int32_t x, std::int32_t y) override {
    (void)labs::send_gesture_hint(action, p::desktop_clock().steady_now());
    (void)start_detached(std::string(kWorkerName), "run_action", [action, target, variables, x, y] {
      execute_action(action, target, variables, x, y);
    });
  }

  // The thread starts even without an action, since the button still has to be released; only the
  // hint is skipped then.
  void run_action_releasing_button(const std::optional<config::Action>& action,
                                   const std::optional<TargetWindow>& target,
                                   const vars::Variables& variables, std::int32_t x, std::int32_t y,
                                   config::MouseButton button) override {
    if (action) (void)labs::send_gesture_hint(*action, p::desktop_clock().steady_now());
    (void)start_detached(std::string(kWorkerName), "run_action_releasing_button",
                         [action, target, variables, x, y, button] {
                           run_with_button_release(action, target, variables, x, y, button);
                         });
  }

  // Centres the hint across the monitor's work area, 80% of the way down: a work area from (0, 0)
  // to (1920, 1040) gives (960, 832). Without monitor details it falls back to 40 above the point.
  engine::ScreenPoint hint_anchor(std::int32_t x, std::int32_t y) override {
    ActivityScope mark(Phase::kMonitorQuery, 0);
    const auto info = p::monitor_info(p::monitor_from_point({x, y}));
    if (!info) return {x, saturate(std::int64_t{y} - 40)};
    // Widened to 64 bits before adding or subtracting, as the sum or difference of two 32-bit
    // edges may not fit in 32 bits.
    const auto& w = info->work;
    const std::int64_t height = std::int64_t{w.bottom} - w.top;
    return {
        saturate((std::int64_t{w.left} + w.right) / 2),
        saturate(w.top + saturate(static_cast<std::int64_t>(0.8 * static_cast<double>(height))))};
  }

  // Takes the monitor whose work area holds the point, else the primary one, else the first in the
  // list. A point on a taskbar lies in no work area, so it gets the primary monitor even when the
  // taskbar is on another.
  engine::MonitorArea monitor_at_point(std::int32_t x, std::int32_t y) override {
    ActivityScope mark(Phase::kMonitorQuery, 0);
    const std::vector<labs::LabsMonitor> list = labs::win::labs_monitor_list();
    auto contains = [x, y](const labs::LabsMonitor& m) {
      const auto& a = m.work_area;
      // The right and bottom edges are exclusive, so neighbouring areas never both claim a point:
      // x = 0 with width 1920 holds 1919 but not 1920.
      return x >= a.x && std::int64_t{x} < std::int64_t{a.x} + a.width && y >= a.y &&
             std::int64_t{y} < std::int64_t{a.y} + a.height;
    };
    auto it = std::ranges::find_if(list, contains);
    if (it == list.end()) it = std::ranges::find_if(list, &labs::LabsMonitor::primary);
    if (it == list.end()) it = list.begin();
    return {it->work_area, it->scale};
  }

  void show_panel(const engine::PanelModel& model) override { show_panel_window(model); }
  void hide_panel() override { hide_panel_window(); }

  std::unique_ptr<engine::Overlay> create_overlay(std::string_view trail_color,
                                                  double trail_width) override {
    return create_trail_overlay(trail_color, trail_width);
  }

  void submit_shape_samples(std::vector<std::int32_t> samples) override {
    log_shape_samples(std::move(samples));
  }

  std::optional<LocalDateTime> local_time() override {
    return p::desktop_clock().local_now().date_time;
  }

  std::optional<TargetWindow> foreground_window() override { return foreground_record(); }

  engine::ScreenPoint cursor_pos() override {
    const p::PointI pt = p::cursor_pos();
    return {pt.x, pt.y};
  }

  std::vector<std::uint16_t> pressed_modifiers() override { return held_keys(kPressedModifiers); }

  // Reads the held keys before releasing them, as afterwards they would no longer show as down.
  // The returned list is exactly what was released, which a caller needs to press the same keys
  // again.
  std::vector<std::uint16_t> release_modifiers() override {
    std::vector<std::uint16_t> held = held_keys(kReleasedModifiers);
    release_keys(held);
    return held;
  }

  std::vector<std::string> ui_languages() override { return p::preferred_ui_languages(); }

  void refresh_tray_icon() override { win::refresh_tray_icon(); }

  // The simulated system keeps no working set to hand back; the mark stays
  // so a stall here is still named.
  void trim_working_set() override { ActivityScope mark(Phase::kTrimMemory, 0); }

  void start_effect(std::uint8_t effect, std::int32_t x, std::int32_t y) override {
    ActivityScope mark(Phase::kFunEffect, 0);
    launch_effect(effect, p::PointI{x, y});
  }
};

}  // namespace

std::unique_ptr<engine::Host> make_windows_host() {
  return std::make_unique<WindowsHost>();
}

}  // namespace tw::win
