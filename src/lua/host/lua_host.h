// What a script reaches the system through: the 25 operations of the host
// behind the table `tw`, in their fixed order. The Windows implementation is
// win/lua_host; tests bring their own. Operations may be called from several
// script threads at once; none raises into the script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/gesture/keyseq/key_sequence.h"

struct lua_State;

namespace tw::lua {

// How send_keys plays a sequence: every step pressed and released, only
// pressed, or only released.
enum class SendMode : std::uint8_t { kTap = 0, kDown = 1, kUp = 2 };

struct ScriptPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScriptPoint&, const ScriptPoint&) = default;
};
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};
// A window as scripts see it: its title and its handle.
struct WindowEntry {
  std::string title;
  std::intptr_t hwnd = 0;
  friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

class LuaHost {
 public:
  virtual ~LuaHost() = default;

  virtual void log(std::string_view text) = 0;
  virtual void report_unavailable(std::string_view text) = 0;
  // Adds the host's own names to the state once `tw` (at `tw_index`) is full.
  [[nodiscard]] virtual Result<void> extend_api(lua_State* state, int tw_index) = 0;
  virtual ScriptPoint cursor_pos() = 0;
  virtual bool set_cursor_pos(std::int32_t x, std::int32_t y) = 0;
  virtual ScreenRect monitor_rect_at(std::int32_t x, std::int32_t y) = 0;
  virtual void send_keys(const keyseq::KeySequence& sequence, SendMode mode) = 0;
  virtual bool keys_pressed(const keyseq::KeySequence& sequence) = 0;
  virtual bool open(std::string_view target) = 0;
  virtual void run_cmd(std::string_view command) = 0;
  virtual void launch(std::string_view path, std::optional<std::string_view> args) = 0;
  virtual bool is_paused() = 0;
  virtual void set_paused(bool paused) = 0;
  virtual void show_settings() = 0;
  virtual void show_notice(std::string_view text, std::uint64_t ms) = 0;
  virtual std::optional<std::string> clipboard_text() = 0;
  virtual bool set_clipboard_text(std::string_view text) = 0;
  virtual void sleep_ms(std::uint64_t ms) = 0;
  virtual std::vector<WindowEntry> find_windows(
      const std::optional<std::string>& class_pattern,
      const std::optional<std::string>& title_pattern) = 0;
  virtual bool focus_window(std::intptr_t hwnd) = 0;
  virtual bool set_window_state(std::intptr_t hwnd, std::string_view state) = 0;
  virtual bool set_window_topmost(std::intptr_t hwnd, bool topmost) = 0;
  virtual std::string window_state(std::intptr_t hwnd) = 0;
  virtual std::optional<std::int32_t> brightness_at(std::int32_t x, std::int32_t y) = 0;
  virtual std::optional<std::int32_t> change_brightness(std::int32_t x, std::int32_t y,
                                                        std::int32_t delta) = 0;
};

}  // namespace tw::lua
