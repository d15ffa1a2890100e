// A LuaHost that records every call as a line and answers from its fields,
// for the runner and host table suites.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lua/host/lua_host.h"
#include "lua/runner/runner.h"

namespace tw::lua::testing {

class FakeHost : public LuaHost {
 public:
  std::vector<std::string> logs;   // log() texts
  std::vector<std::string> calls;  // every other operation, with its arguments
  std::function<Result<void>(lua_State*, int)> extend = [](lua_State*, int) -> Result<void> {
    return {};
  };
  ScriptPoint cursor{7, 8};
  ScreenRect screen{0, 0, 1920, 1080};
  bool pressed = true;
  bool paused = false;
  std::optional<std::string> clipboard;
  std::vector<WindowEntry> windows;
  std::string state_answer = "normal";
  std::optional<std::int32_t> brightness = 40;
  std::vector<keyseq::KeySequence> sent;

  void log(std::string_view text) override { logs.emplace_back(text); }
  void report_unavailable(std::string_view text) override {
    calls.push_back(fmt::format("report_unavailable {}", text));
  }
  Result<void> extend_api(lua_State* state, int tw_index) override {
    return extend(state, tw_index);
  }
  ScriptPoint cursor_pos() override {
    calls.emplace_back("cursor_pos");
    return cursor;
  }
  bool set_cursor_pos(std::int32_t x, std::int32_t y) override {
    calls.push_back(fmt::format("set_cursor_pos {} {}", x, y));
    return true;
  }
  ScreenRect monitor_rect_at(std::int32_t x, std::int32_t y) override {
    calls.push_back(fmt::format("monitor_rect_at {} {}", x, y));
    return screen;
  }
  void send_keys(const keyseq::KeySequence& sequence, SendMode mode) override {
    calls.push_back(
        fmt::format("send_keys {} steps mode {}", sequence.size(), static_cast<int>(mode)));
    sent.push_back(sequence);
  }
  bool keys_pressed(const keyseq::KeySequence& sequence) override {
    calls.push_back(fmt::format("keys_pressed {} steps", sequence.size()));
    return pressed;
  }
  bool open(std::string_view target) override {
    calls.push_back(fmt::format("open {}", target));
    return false;
  }
  void run_cmd(std::string_view command) override {
    calls.push_back(fmt::format("run_cmd {}", command));
  }
  void launch(std::string_view path, std::optional<std::string_view> args) override {
    calls.push_back(fmt::format("launch {} {}", path, args ? *args : "<none>"));
  }
  bool is_paused() override { return paused; }
  void set_paused(bool p) override { calls.push_back(fmt::format("set_paused {}", p)); }
  void show_settings() override { calls.emplace_back("show_settings"); }
  void show_notice(std::string_view text, std::uint64_t ms) override {
    calls.push_back(fmt::format("show_notice {} {}", text, ms));
  }
  std::optional<std::string> clipboard_text() override { return clipboard; }
  bool set_clipboard_text(std::string_view text) override {
    calls.push_back(fmt::format("set_clipboard_text {}", text));
    return false;
  }
  void sleep_ms(std::uint64_t ms) override { calls.push_back(fmt::format("sleep_ms {}", ms)); }
  std::vector<WindowEntry> find_windows(const std::optional<std::string>& class_pattern,
                                        const std::optional<std::string>& title_pattern) override {
    calls.push_back(fmt::format("find_windows {} {}", class_pattern.value_or("<none>"),
                                title_pattern.value_or("<none>")));
    return windows;
  }
  bool focus_window(std::intptr_t hwnd) override {
    calls.push_back(fmt::format("focus_window {}", hwnd));
    return false;
  }
  bool set_window_state(std::intptr_t hwnd, std::string_view s) override {
    calls.push_back(fmt::format("set_window_state {} {}", hwnd, s));
    return false;
  }
  bool set_window_topmost(std::intptr_t hwnd, bool top) override {
    calls.push_back(fmt::format("set_window_topmost {} {}", hwnd, top));
    return false;
  }
  std::string window_state(std::intptr_t hwnd) override {
    calls.push_back(fmt::format("window_state {}", hwnd));
    return state_answer;
  }
  std::optional<std::int32_t> brightness_at(std::int32_t x, std::int32_t y) override {
    calls.push_back(fmt::format("brightness_at {} {}", x, y));
    return brightness;
  }
  std::optional<std::int32_t> change_brightness(std::int32_t x, std::int32_t y,
                                                std::int32_t delta) override {
    calls.push_back(fmt::format("change_brightness {} {} {}", x, y, delta));
    if (!brightness) return std::nullopt;
    return *brightness + delta;
  }
};

// Runs `script` against a fresh fake host; the host, for its records.
inline std::shared_ptr<FakeHost> run_with_fake(std::string_view script,
                                               const ScriptContext& context = {},
                                               std::shared_ptr<FakeHost> host = nullptr) {
  if (!host) host = std::make_shared<FakeHost>();
  (void)run_lua_script(script, context, host);
  return host;
}

}  // namespace tw::lua::testing
