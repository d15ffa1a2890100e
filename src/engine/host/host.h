// The host interface: the 24 operations, in table order, through which the
// engine reaches the system. Engine thread only; operations return promptly,
// and none reports an error: queries give empty or absent values, commands
// are best effort. Only `create_overlay` may fail (it gives no overlay).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/action/action_datetime/format.h"
#include "core/action/vars/expand.h"
#include "core/config/config/action.h"
#include "core/config/config/mouse_button.h"
#include "core/gesture/target/target_window.h"
#include "core/gesture/zones/edge_zones.h"
#include "engine/host/overlay.h"
#include "engine/panel/open_panel.h"

namespace tw::engine {

// A point in physical screen pixels.
struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// What a button replay sends: the press alone (the button is handed back
// still held), or the press and its release.
enum class ButtonReplay : std::uint8_t { kPress, kClick };

// A monitor's work area and its DPI scale (1.0 = 96 DPI).
struct MonitorArea {
  zones::Rect work_area;
  double scale = 1.0;
  friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

// Stateless; owned by the Engine. Keys are virtual-key codes.
class Host {
 public:
  virtual ~Host() = default;

  // 1. The full monitor rectangles in a stable order; empty only when
  //    nothing can be enumerated.
  virtual std::vector<zones::Rect> monitor_rects() = 0;
  // 2. The top-level window under (x, y); desktop and shell windows flagged.
  virtual std::optional<TargetWindow> window_at_point(std::int32_t x, std::int32_t y) = 0;
  // 3. True for this program's own windows and shell interface windows.
  virtual bool is_own_or_shell_window(const TargetWindow& target) = 0;
  // 4. True for windows of the settings program or of another instance.
  virtual bool is_settings_window(const TargetWindow& target) = 0;
  // 5. The window text of `window`, empty when none.
  virtual std::string window_title(std::uint64_t window) = 0;
  // 6. The foreground window, present only when it covers its monitor.
  virtual std::optional<TargetWindow> fullscreen_foreground_window() = 0;
  // 7. Returns at once; soon the system receives `button` down (and for a
  //    click its up too), marked as the program's own input.
  virtual void replay_button(config::MouseButton button, ButtonReplay replay) = 0;
  // 8. Returns at once; the action runs on a new worker thread with copies
  //    of the arguments. (x, y) is the gesture's pointer position.
  virtual void run_action(const config::Action& action, const std::optional<TargetWindow>& target,
                          const vars::Variables& variables, std::int32_t x, std::int32_t y) = 0;
  // 9. As 8; the worker first releases the held `button`, then runs the
  //    action when there is one.
  virtual void run_action_releasing_button(const std::optional<config::Action>& action,
                                           const std::optional<TargetWindow>& target,
                                           const vars::Variables& variables, std::int32_t x,
                                           std::int32_t y, config::MouseButton button) = 0;
  // 10. The label's centre for a gesture at (x, y).
  virtual ScreenPoint hint_anchor(std::int32_t x, std::int32_t y) = 0;
  // 11. The work area and scale of the monitor at (x, y).
  virtual MonitorArea monitor_at_point(std::int32_t x, std::int32_t y) = 0;
  // 12. Shows or redraws the gesture list with `model`.
  virtual void show_panel(const PanelModel& model) = 0;
  // 13. Hides the gesture list; harmless when hidden.
  virtual void hide_panel() = 0;
  // 14. A new overlay drawing the trail in `trail_color` at `trail_width`
  //     pixels (the trail settings), or null when the window cannot be made.
  virtual std::unique_ptr<Overlay> create_overlay(std::string_view trail_color,
                                                  double trail_width) = 0;
  // 15. Hands a shape sample (128 integers) to the log.
  virtual void submit_shape_samples(std::vector<std::int32_t> samples) = 0;
  // 16. The local date and time, when the system gives one.
  virtual std::optional<LocalDateTime> local_time() = 0;
  // 17. The foreground window.
  virtual std::optional<TargetWindow> foreground_window() = 0;
  // 18. The current pointer position.
  virtual ScreenPoint cursor_pos() = 0;
  // 19. Which of Ctrl, Shift, Alt are held now.
  virtual std::vector<std::uint16_t> pressed_modifiers() = 0;
  // 20. Releases the held left/right Ctrl, Shift, Alt and Win keys at once
  //     and returns them.
  virtual std::vector<std::uint16_t> release_modifiers() = 0;
  // 21. The user's preferred interface languages, most preferred first.
  virtual std::vector<std::string> ui_languages() = 0;
  // 22. Makes the tray icon and tooltip show the language and pause state.
  virtual void refresh_tray_icon() = 0;
  // 23. Gives memory back to the system.
  virtual void trim_working_set() = 0;
  // 24. Starts screen effect `effect` at (x, y) unless one is playing
  //     (effect 2 is the bomb).
  virtual void start_effect(std::uint8_t effect, std::int32_t x, std::int32_t y) = 0;
};

}  // namespace tw::engine
