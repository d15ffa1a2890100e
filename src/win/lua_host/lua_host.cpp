#include "win/lua_host/lua_host.h"

#include <chrono>
#include <utility>

#include <re2/re2.h>

#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "core/shell/notice/notice_queue.h"
#include "lua/values/conversions.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/monitor/monitor.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/clipboard/clipboard.h"
#include "win/display/display.h"
#include "win/input/injection.h"
#include "win/launch/launch.h"
#include "win/lua_host/compat_api.h"
#include "win/target/target_windows.h"
#include "win/tray/commands.h"
#include "win/tray/control_window.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;
using lua::ScreenRect;
using lua::ScriptPoint;
using lua::SendMode;
using lua::WindowEntry;

p::Window window_of(std::intptr_t hwnd) {
  return p::Window{static_cast<std::uint64_t>(hwnd)};
}

PlayMode play_mode(SendMode mode) {
  switch (mode) {
    case SendMode::kDown:
      return PlayMode::kPressOnly;
    case SendMode::kUp:
      return PlayMode::kReleaseOnly;
    case SendMode::kTap:
      break;
  }
  return PlayMode::kTap;
}

// A compiled pattern that searches anywhere in a text; none when it does
// not compile.
std::shared_ptr<const RE2> compile(const std::optional<std::string>& pattern) {
  if (!pattern) return nullptr;
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_shared<const RE2>(*pattern, options);
  if (!re->ok()) return nullptr;
  return re;
}

TextMatcher matcher(std::shared_ptr<const RE2> re) {
  if (!re) return {};
  return [re = std::move(re)](std::string_view text) { return RE2::PartialMatch(text, *re); };
}

bool entry_held(std::uint32_t entry) {
  if ((entry & 1u) == 0) return p::key_down(entry >> 16);
  switch (static_cast<keyseq::Modifier>((entry >> 8) & 0xFF)) {
    case keyseq::Modifier::kCtrl:
      return p::key_down(vk::kControl);
    case keyseq::Modifier::kAlt:
      return p::key_down(vk::kMenu);
    case keyseq::Modifier::kShift:
      return p::key_down(vk::kShift);
    case keyseq::Modifier::kWin:
      return p::key_down(vk::kLWin) || p::key_down(vk::kRWin);
  }
  return false;
}

class WindowsLuaHost final : public lua::LuaHost {
 public:
  void log(std::string_view text) override { log_line(text); }
  void report_unavailable(std::string_view text) override {
    log_line("Lua API unavailable: {}", text);
  }
  Result<void> extend_api(lua_State* state, int tw_index) override {
    return extend_compat_api(state, tw_index);
  }
  ScriptPoint cursor_pos() override {
    const p::PointI at = p::cursor_pos();
    return {at.x, at.y};
  }
  bool set_cursor_pos(std::int32_t x, std::int32_t y) override {
    p::set_cursor_pos({x, y});
    return true;
  }
  ScreenRect monitor_rect_at(std::int32_t x, std::int32_t y) override {
    const auto info = p::monitor_info(p::monitor_from_point({x, y}));
    if (!info) return {};
    return {info->rect.left, info->rect.top, info->rect.right, info->rect.bottom};
  }
  void send_keys(const keyseq::KeySequence& sequence, SendMode mode) override {
    play_key_sequence(sequence, play_mode(mode), p::desktop_clock());
  }
  bool keys_pressed(const keyseq::KeySequence& sequence) override {
    const auto keys = lua::pressed_key_list(sequence);
    if (!keys) return false;
    for (const std::uint32_t entry : *keys) {
      if (!entry_held(entry)) return false;
    }
    return true;
  }
  bool open(std::string_view target) override {
    const bool opened = shell_open("open", target, "");
    if (!opened) log_line("打开 URL 失败: {}", target);
    return opened;
  }
  void run_cmd(std::string_view command) override { run_shell_command(command); }
  void launch(std::string_view path, std::optional<std::string_view> args) override {
    config::LaunchApp action;
    action.exe = std::string(path);
    if (args) action.args = std::string(*args);
    action.if_running = config::IfRunning::kRunAgain;
    launch_app(action);
  }
  bool is_paused() override { return engine_paused_copy(); }
  void set_paused(bool paused) override {
    const p::Window control = control_window();
    if (!control) return;
    const auto request = paused ? ControlRequest::kPause : ControlRequest::kResume;
    (void)p::post_message(control, kSettingsRequestMessage, std::to_underlying(request), 0);
  }
  void show_settings() override {
    if (auto opened = open_settings_program(SettingsPage::kMain); !opened) {
      log_line("打开设置失败: {}", opened.error().message());
    }
  }
  void show_notice(std::string_view text, std::uint64_t ms) override {
    queue_notice(std::string(text), ms);
  }
  std::optional<std::string> clipboard_text() override { return win::clipboard_text(); }
  bool set_clipboard_text(std::string_view text) override { return win::set_clipboard_text(text); }
  void sleep_ms(std::uint64_t ms) override {
    p::desktop_clock().sleep_for(std::chrono::seconds(ms / 1000) +
                                 std::chrono::nanoseconds((ms % 1000) * 1'000'000));
  }
  std::vector<WindowEntry> find_windows(const std::optional<std::string>& class_pattern,
                                        const std::optional<std::string>& title_pattern) override {
    std::vector<WindowEntry> out;
    for (auto& [title, window] : list_windows_by_pattern(matcher(compile(class_pattern)),
                                                         matcher(compile(title_pattern)))) {
      out.push_back({std::move(title), static_cast<std::intptr_t>(window.id)});
    }
    return out;
  }
  bool focus_window(std::intptr_t hwnd) override {
    const p::Window w = window_of(hwnd);
    if (p::is_iconic(w)) (void)p::show_window_command(w, p::kSwRestore);
    return p::set_foreground_window(w);
  }
  bool set_window_state(std::intptr_t hwnd, std::string_view state) override {
    const std::uint32_t command = state == "min"   ? p::kSwMinimize
                                  : state == "max" ? p::kSwShowMaximized
                                                   : p::kSwRestore;
    return p::show_window_command(window_of(hwnd), command);
  }
  bool set_window_topmost(std::intptr_t hwnd, bool topmost) override {
    return p::set_window_pos(window_of(hwnd), topmost ? p::kHwndTopmost : p::kHwndNoTopmost, 0, 0,
                             0, 0, p::kSwpNoActivate | p::kSwpNoMove | p::kSwpNoSize)
        .has_value();
  }
  std::string window_state(std::intptr_t hwnd) override {
    const p::Window w = window_of(hwnd);
    if (p::is_iconic(w)) return "min";
    const auto placement = p::window_placement(w);
    if (placement && placement->show_cmd == p::kSwShowMaximized) return "max";
    return "normal";
  }
  std::optional<std::int32_t> brightness_at(std::int32_t x, std::int32_t y) override {
    return brightness_request(x, y, 0);
  }
  std::optional<std::int32_t> change_brightness(std::int32_t x, std::int32_t y,
                                                std::int32_t delta) override {
    return brightness_request(x, y, delta);
  }
};

}  // namespace

std::shared_ptr<lua::LuaHost> make_lua_host() {
  return std::make_shared<WindowsLuaHost>();
}

void start_lua_action(std::string script, lua::ScriptContext context) {
  (void)start_detached("lua", "Lua action",
                       [script = std::move(script), context = std::move(context)] {
                         (void)lua::run_lua_script(script, context, make_lua_host());
                       });
}

}  // namespace tw::win
