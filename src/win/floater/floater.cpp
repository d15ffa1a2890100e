#include "win/floater/floater.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/base/text/unicode.h"
#include "core/config/i18n/translate.h"
#include "core/config/store/store.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/input/handler.h"
#include "engine/input/pointer_move.h"
#include "engine/input/recognize.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "labs/controls/data_url.h"
#include "labs/controls/floater.h"
#include "labs/controls/press.h"
#include "labs/win/monitors.h"
#include "platform/input/input.h"
#include "platform/layered/layered.h"
#include "platform/menu/menu.h"
#include "platform/message/message.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/borrow/borrow_slot.h"
#include "win/floater/floater_layout.h"
#include "win/target/target_windows.h"
#include "win/tray/commands.h"
#include "win/tray/control_window.h"

namespace tw::win {

namespace {

constexpr std::string_view kClassName = "TracewhirlFloater";
constexpr std::uintptr_t kHoldTimer = 1;
constexpr std::uint32_t kHoldTimerSlack = 10;
constexpr std::uint32_t kHoldTimerUnread = 510;
constexpr std::uint64_t kDefaultHoldMs = 500;
constexpr std::uint64_t kOffNoticeMs = 1600;
constexpr double kMoveThreshold = 10;

constexpr platform::LResult kMaNoActivate = 3;
constexpr std::uint32_t kFeedbackTypes = 11;

enum MenuId : std::uint32_t {
  kMenuHide = 1,
  kMenuLock = 2,
  kMenuSettings = 3,
  kMenuSmall = 10,
  kMenuMedium = 11,
  kMenuLarge = 12,
};

struct FloaterState {
  config::FloaterSettings settings;
  std::optional<std::filesystem::path> config_path;
  std::string picture_key;
  std::optional<png::Image> picture;
  platform::Window window{};
  std::uint64_t hold_ms = kDefaultHoldMs;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t size_px = 0;
  double scale = 1.0;
  std::optional<std::pair<std::int32_t, std::int32_t>> drag_origin;
  bool hidden = false;
  bool drawing = false;
  bool mouse_pressed = false;
  bool pointer_pressed = false;  // a touch or pen pointer, `pointer_id`
  std::uint32_t pointer_id = 0;
  labs::FloaterPress model;
};

struct ShownRect {
  bool shown = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t size = 0;
};

// The engine thread's floater. The state is taken for one step at a time;
// the shown rectangle and the claims are read by the hook without it.
thread_local BorrowSlot<FloaterState> t_state;
thread_local ShownRect t_shown;
thread_local bool t_left_claimed = false;
thread_local bool t_right_claimed = false;

// Runs `op(state)` unless there is no floater or a step already holds it.
template <typename Op>
bool with_floater(Op&& op) {
  return t_state.with(std::forward<Op>(op));
}

std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

// Writes the changed fields into config.json; the change stays in force
// when that fails.
void store_floater(const FloaterState& s,
                   void (*change)(config::FloaterSettings&, const config::FloaterSettings&)) {
  if (!s.config_path) return;
  Result<config::Config> config = store::read_config(*s.config_path);
  if (!config) {
    log_line(logtext::win::kFloaterSaveFailed, config.error().text());
    return;
  }
  change(config->settings.labs.floater, s.settings);
  if (const Result<void> saved = store::save_config_with_backup(*s.config_path, *config); !saved) {
    log_line(logtext::win::kFloaterSaveFailed, saved.error().text());
  }
}

void render_floater(FloaterState& s) {
  if (s.size_px < 1) return;
  const auto side = static_cast<std::uint32_t>(s.size_px);
  std::vector<raster::Pixel> pixels =
      labs::floater_pixels(side, s.picture ? &*s.picture : nullptr, s.drag_origin.has_value());
  if (pixels.size() != std::size_t{side} * side) {
    log_line(logtext::win::kFloaterBitmapFailed);
    return;
  }
  labs::apply_opacity(pixels, floater_opacity(s.settings, s.drawing), !s.drawing);
  const platform::LayeredPresent present{
      {s.x, s.y},
      s.size_px,
      s.size_px,
      {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * sizeof(raster::Pixel)},
      std::nullopt};
  if (const Result<void> shown = platform::update_layered(s.window, present); !shown) {
    log_line(logtext::win::kFloaterLayeredFailed, shown.error().text());
    return;
  }
  platform::show_window(s.window, true);
  (void)platform::set_window_pos(
      s.window, platform::kHwndTopmost, 0, 0, 0, 0,
      platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoActivate);
  t_shown = {true, s.x, s.y, s.size_px};
}

void layout_floater(FloaterState& s) {
  if (s.hidden) {
    t_shown = {};
    platform::show_window(s.window, false);
    return;
  }
  const std::vector<labs::LabsMonitor> monitors = labs::win::labs_monitor_list();
  const std::optional<FloaterPlace> place = layout_floater_place(s.settings, monitors);
  if (!place) return;
  s.x = place->x;
  s.y = place->y;
  s.size_px = place->size;
  s.scale = place->scale;
  render_floater(s);
}

void refresh_picture(FloaterState& s) {
  const std::string key(text::trim_white_space(s.settings.image));
  if (key == s.picture_key) return;
  s.picture_key = key;
  s.picture.reset();
  if (key.empty()) return;
  s.picture = labs::decode_data_url(key);
  if (!s.picture) {
    s.picture_key.clear();  // tried again at the next apply
    log_line(logtext::win::kFloaterPictureUnreadable);
  }
}

void hide_or_show(FloaterState& s, FloaterVisibility how) {
  s.hidden = how == FloaterVisibility::kToggle ? !s.hidden : how == FloaterVisibility::kHide;
  layout_floater(s);
}

std::string foreground_text() {
  const std::optional<TargetWindow> fg = foreground_record();
  if (!fg) return "None";
  return fmt::format("Some({} / {})", fg->window_class, fg->program_path.value_or("-"));
}

bool engine_has_floater_capture(engine::Engine& e) {
  return e.capture && e.capture->from_floater;
}

void start_stroke(FloaterState& s, const std::vector<labs::PressPoint>& points) {
  s.drawing = true;
  render_floater(s);
  if (points.empty()) return;
  const config::MouseButton button = s.settings.button;
  const std::optional<bool> started = engine::with_engine([&](engine::Engine& e) {
    const bool began = engine::floater_begin(e, button, points.front().x, points.front().y);
    if (began) {
      for (std::size_t i = 1; i < points.size() && engine_has_floater_capture(e); ++i) {
        engine::handle_pointer_move(e, points[i].x, points[i].y);
      }
    }
    return began;
  });
  if (started != std::optional<bool>(true)) {
    log_line(logtext::win::kFloaterNoCapture, started ? "Some(false)" : "None", foreground_text());
  }
}

void end_stroke(FloaterState& s, bool cancel) {
  engine::with_engine([&](engine::Engine& e) {
    if (!engine_has_floater_capture(e)) return;
    if (cancel) {
      log_line(logtext::win::kFloaterStrokeBroken);
      engine::reset(e);
    } else if (!e.capture->edge_started) {
      (void)engine::handle_button_up(e, e.capture->trigger);
    }
  });
  s.drawing = false;
  render_floater(s);
}

void drag_by(FloaterState& s, std::int32_t dx, std::int32_t dy) {
  if (!s.drag_origin) return;
  const std::vector<labs::LabsMonitor> monitors = labs::win::labs_monitor_list();
  const auto x = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{s.drag_origin->first} + dx, INT32_MIN, INT32_MAX));
  const auto y = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{s.drag_origin->second} + dy, INT32_MIN, INT32_MAX));
  const labs::LabsMonitor* monitor = floater_monitor(monitors, x, y, s.size_px);
  if (monitor == nullptr) return;
  std::tie(s.x, s.y) = clamp_floater(*monitor, x, y, s.size_px);
  (void)platform::set_window_pos(s.window, platform::kHwndTopmost, s.x, s.y, 0, 0,
                                 platform::kSwpNoSize | platform::kSwpNoActivate);
  t_shown = {true, s.x, s.y, s.size_px};
}

void end_drag(FloaterState& s, bool moved) {
  const auto origin = std::exchange(s.drag_origin, std::nullopt);
  if (moved) {
    const std::vector<labs::LabsMonitor> monitors = labs::win::labs_monitor_list();
    if (const labs::LabsMonitor* monitor = floater_monitor(monitors, s.x, s.y, s.size_px)) {
      store_floater_place(s.settings, *monitor, s.x, s.y);
      s.scale = monitor->scale;
      store_floater(s, [](config::FloaterSettings& stored, const config::FloaterSettings& now) {
        stored.position = now.position;
        stored.display = now.display;
        stored.offset = now.offset;
      });
    }
  } else if (origin) {
    std::tie(s.x, s.y) = *origin;
  }
  render_floater(s);
}

void show_floater_menu();

// Runs the press machine's answers in order; the menu is opened after the
// state is given back, since it runs its own message loop.
bool run_commands(FloaterState& s, const std::vector<labs::FloaterCommand>& commands) {
  bool open_menu = false;
  for (const labs::FloaterCommand& command : commands) {
    if (const auto* begin = std::get_if<labs::BeginStroke>(&command)) {
      start_stroke(s, begin->points);
    } else if (const auto* to = std::get_if<labs::StrokeTo>(&command)) {
      engine::with_engine([&](engine::Engine& e) {
        if (engine_has_floater_capture(e)) engine::handle_pointer_move(e, to->to.x, to->to.y);
      });
    } else if (std::holds_alternative<labs::EndStroke>(command)) {
      end_stroke(s, false);
    } else if (std::holds_alternative<labs::CancelStroke>(command)) {
      end_stroke(s, true);
    } else if (std::holds_alternative<labs::HoldStart>(command)) {
      s.drag_origin = {s.x, s.y};
      render_floater(s);
    } else if (const auto* by = std::get_if<labs::DragBy>(&command)) {
      drag_by(s, by->dx, by->dy);
    } else if (const auto* end = std::get_if<labs::DragEnd>(&command)) {
      end_drag(s, end->moved);
    } else if (std::holds_alternative<labs::OpenMenu>(command)) {
      open_menu = true;
    }
  }
  return open_menu;
}

// One step of the window procedure over the state, then the menu if asked.
template <typename Op>
void floater_step(Op&& op) {
  bool open_menu = false;
  with_floater([&](FloaterState& s) { open_menu = run_commands(s, op(s)); });
  if (open_menu) show_floater_menu();
}

// The press ends without a result: capture lost, pointer canceled.
std::vector<labs::FloaterCommand> cancel_press(FloaterState& s) {
  s.mouse_pressed = false;
  s.pointer_pressed = false;
  (void)platform::kill_timer(s.window, kHoldTimer);
  return s.model.press_cancel();
}

// Starts a press when none is under way; whether it did.
bool start_press(FloaterState& s, platform::PointI at, std::uint32_t time) {
  if (s.mouse_pressed || s.pointer_pressed) return false;
  return s.model.press(at.x, at.y, time, s.hold_ms, static_cast<float>(kMoveThreshold * s.scale),
                       s.settings.locked);
}

// A pointer message of the pressing pointer: its frames (oldest first) as
// moves, its release, or its cancel.
std::vector<labs::FloaterCommand> pointer_step(FloaterState& s, std::uint32_t message,
                                               std::uint32_t id,
                                               const platform::PointerInfo& info) {
  if (!s.pointer_pressed || s.pointer_id != id) return {};
  if ((info.flags & platform::kPointerFlagCanceled) != 0) return cancel_press(s);
  if (message == platform::kWmPointerUp) {
    s.mouse_pressed = false;
    s.pointer_pressed = false;
    (void)platform::kill_timer(s.window, kHoldTimer);
    return s.model.press_release(info.time);
  }
  std::vector<platform::PointerInfo> frames{info};
  if (auto history = platform::pointer_info_history(id, info.history_count)) {
    frames = std::move(*history);
  }
  std::vector<labs::FloaterCommand> out;
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
    if ((frame->flags & platform::kPointerFlagInContact) == 0) continue;
    auto moved = s.model.press_move(frame->pixel_location.x, frame->pixel_location.y, frame->time);
    out.insert(out.end(), std::make_move_iterator(moved.begin()),
               std::make_move_iterator(moved.end()));
  }
  return out;
}

std::uint32_t hold_interval() {
  std::uint32_t interval = kHoldTimerUnread;
  with_floater([&](FloaterState& s) {
    interval = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(s.hold_ms + kHoldTimerSlack, UINT32_MAX));
  });
  return interval;
}

platform::LResult floater_window_proc(platform::Window w, std::uint32_t message,
                                      platform::WParam wparam, platform::LParam lparam) {
  switch (message) {
    case platform::kWmWinIniChange:
    case platform::kWmDisplayChange:
    case platform::kWmDpiChanged:
      with_floater([](FloaterState& s) {
        if (s.model.phase() == labs::PressPhase::kIdle) layout_floater(s);
      });
      return 0;
    case platform::kWmMouseActivate:
    case platform::kWmPointerActivate:
      return kMaNoActivate;
    case platform::kWmTimer:
      if (wparam != kHoldTimer) break;
      (void)platform::kill_timer(w, kHoldTimer);
      floater_step([](FloaterState& s) {
        std::vector<labs::FloaterCommand> out;
        if (auto held = s.model.hold_check(platform::tick_count())) out.push_back(std::move(*held));
        return out;
      });
      return 0;
    case platform::kWmLButtonDown: {
      const platform::PointI at = platform::cursor_pos();
      const std::uint32_t time = platform::message_time();
      bool accepted = false;
      with_floater([&](FloaterState& s) {
        accepted = start_press(s, at, time);
        s.mouse_pressed = s.mouse_pressed || accepted;
      });
      if (accepted) {
        (void)platform::set_timer(w, kHoldTimer, hold_interval());
        platform::set_capture(w);
      }
      return 0;
    }
    case platform::kWmMouseMove:
      floater_step([](FloaterState& s) -> std::vector<labs::FloaterCommand> {
        if (!s.mouse_pressed) return {};
        const platform::PointI at = platform::cursor_pos();
        return s.model.press_move(at.x, at.y, platform::message_time());
      });
      return 0;
    case platform::kWmLButtonUp: {
      bool was_pressed = false;
      floater_step([&](FloaterState& s) -> std::vector<labs::FloaterCommand> {
        if (!s.mouse_pressed) return {};
        was_pressed = true;
        s.mouse_pressed = false;
        s.pointer_pressed = false;
        (void)platform::kill_timer(w, kHoldTimer);
        return s.model.press_release(platform::message_time());
      });
      if (was_pressed) platform::release_capture();
      return 0;
    }
    case platform::kWmCaptureChanged:
      floater_step([](FloaterState& s) -> std::vector<labs::FloaterCommand> {
        if (!s.mouse_pressed) return {};
        return cancel_press(s);
      });
      return 0;
    case platform::kWmPointerDown:
    case platform::kWmPointerUpdate:
    case platform::kWmPointerUp: {
      const auto id = static_cast<std::uint32_t>(wparam & 0xFFFF);
      const std::optional<platform::PointerInfo> info = platform::pointer_info(id);
      if (!info) return 0;
      if (message != platform::kWmPointerDown) {
        floater_step([&](FloaterState& s) { return pointer_step(s, message, id, *info); });
        return 0;
      }
      if ((info->flags & platform::kPointerFlagInContact) == 0 ||
          (info->flags & platform::kPointerFlagCanceled) != 0) {
        return 0;
      }
      bool accepted = false;
      with_floater([&](FloaterState& s) {
        accepted = start_press(s, info->pixel_location, info->time);
        if (accepted) {
          s.pointer_pressed = true;
          s.pointer_id = id;
        }
      });
      if (accepted) (void)platform::set_timer(w, kHoldTimer, hold_interval());
      return 0;
    }
    case platform::kWmPointerCaptureChanged: {
      const auto id = static_cast<std::uint32_t>(wparam & 0xFFFF);
      floater_step([id](FloaterState& s) -> std::vector<labs::FloaterCommand> {
        if (!s.pointer_pressed || s.pointer_id != id) return {};
        return cancel_press(s);
      });
      return 0;
    }
    case platform::kWmRButtonUp: {
      bool idle = false;
      with_floater([&](FloaterState& s) { idle = s.model.phase() == labs::PressPhase::kIdle; });
      if (idle) show_floater_menu();
      return 0;
    }
    default:
      break;
  }
  return platform::default_window_proc(w, message, wparam, lparam);
}

void show_floater_menu() {
  struct Snapshot {
    config::FloaterSettings settings;
    platform::Window window;
    std::int32_t x, y, size;
  };
  std::optional<Snapshot> snap;
  with_floater([&](FloaterState& s) {
    snap = Snapshot{s.settings, s.window, s.x, s.y, s.size_px};
  });
  if (!snap) return;

  Result<platform::Menu> menu = platform::create_popup_menu();
  if (!menu) return;
  Result<platform::Menu> sizes = platform::create_popup_menu();
  const std::uint8_t size = std::min<std::uint8_t>(snap->settings.size, 2);
  (void)platform::append_menu_item(*menu, kMenuHide, text_of("labs.floater_hide"));
  if (sizes) {
    constexpr std::string_view kSizeKeys[] = {"labs.small", "labs.medium", "labs.large"};
    for (std::uint32_t i = 0; i < 3; ++i) {
      (void)platform::append_menu_item(*sizes, kMenuSmall + i, text_of(kSizeKeys[i]),
                                       i == size ? platform::kMenuChecked : 0);
    }
    (void)platform::append_submenu(*menu, *sizes, text_of("labs.size"));
  }
  (void)platform::append_menu_item(*menu, kMenuLock, text_of("labs.floater_lock"),
                                   snap->settings.locked ? platform::kMenuChecked : 0);
  (void)platform::append_menu_separator(*menu);
  (void)platform::append_menu_item(*menu, kMenuSettings, text_of("tray.menu.settings"));

  const platform::Window previous = platform::foreground_window();
  platform::Window owner = control_window();
  if (!owner) owner = snap->window;
  (void)platform::set_foreground_window(owner);
  const Result<std::uint32_t> chosen = platform::track_popup_menu(
      *menu, {platform::kTpmReturnCmd | platform::kTpmNoNotify | platform::kTpmVertical |
                  platform::kTpmRightButton,
              {snap->x, snap->y},
              owner,
              platform::RectI{snap->x, snap->y, snap->x + snap->size, snap->y + snap->size}});
  (void)platform::post_message(owner, platform::kWmNull, 0, 0);
  platform::destroy_menu(*menu);
  if (previous) {
    (void)platform::set_foreground_window(previous);
    if (platform::foreground_window() != previous) log_line(logtext::win::kFloaterForegroundLost);
  }

  const std::uint32_t id = chosen.value_or(0);
  if (id == kMenuHide) {
    set_floater_hidden(FloaterVisibility::kHide);
  } else if (id == kMenuLock) {
    with_floater([](FloaterState& s) {
      s.settings.locked = !s.settings.locked;
      store_floater(s, [](config::FloaterSettings& stored, const config::FloaterSettings& now) {
        stored.locked = now.locked;
      });
    });
  } else if (id == kMenuSettings) {
    if (const Result<void> opened = open_settings_program(SettingsPage::kMain); !opened) {
      log_line(logtext::win::kOpenSettingsFailed, opened.error().text());
    }
  } else if (id >= kMenuSmall && id <= kMenuLarge) {
    with_floater([&](FloaterState& s) {
      s.settings.size = static_cast<std::uint8_t>(id - kMenuSmall);
      store_floater(s, [](config::FloaterSettings& stored, const config::FloaterSettings& now) {
        stored.size = now.size;
      });
      layout_floater(s);
    });
  }
}

std::unique_ptr<FloaterState> create_floater() {
  platform::WindowParams params;
  params.class_name = std::string(kClassName);
  params.title = "Tracewhirl";
  params.style = platform::kWsPopup;
  params.ex_style = platform::kWsExTopmost | platform::kWsExToolWindow | platform::kWsExLayered |
                    platform::kWsExNoActivate;
  params.rect = {0, 0, 1, 1};
  params.proc = floater_window_proc;
  Result<platform::Window> window = platform::create_window(std::move(params));
  if (!window) {
    log_line(logtext::win::kFloaterWindowFailed);
    return nullptr;
  }
  // No touch or pen visuals over the button.
  for (std::uint32_t type = 1; type <= kFeedbackTypes; ++type) {
    (void)platform::set_window_feedback(*window, type, false);
  }
  (void)platform::set_window_prop(*window, "MicrosoftTabletPenServiceProperty", 1);
  auto state = std::make_unique<FloaterState>();
  state->window = *window;
  log_line(logtext::win::kFloaterOn);
  return state;
}

}  // namespace

void apply_floater_settings(const config::Config& config,
                            const std::optional<std::filesystem::path>& config_path) {
  const config::FloaterSettings& settings = config.settings.labs.floater;
  if (t_state.lent()) return;
  if (!settings.enabled) {
    if (std::unique_ptr<FloaterState> gone = t_state.take()) {
      t_shown = {};
      platform::destroy_window(gone->window);
    }
    return;
  }
  if (t_state.empty() && !t_state.put(create_floater())) return;
  with_floater([&](FloaterState& s) {
    if (s.model.phase() != labs::PressPhase::kIdle) return;
    s.settings = settings;
    s.hold_ms = config.settings.long_press_ms;
    s.config_path = config_path;
    refresh_picture(s);
    layout_floater(s);
  });
}

bool floater_feature_on() {
  return !t_state.empty();
}

bool floater_shown() {
  const FloaterState* s = t_state.peek();
  return s != nullptr && !s->hidden;
}

void set_floater_hidden(FloaterVisibility how) {
  if (!with_floater([how](FloaterState& s) { hide_or_show(s, how); })) {
    queue_notice(text_of("labs.floater_off"), kOffNoticeMs);
  }
}

bool floater_claims_event(const engine::InputEvent& event) {
  const auto on_button = [](std::int32_t x, std::int32_t y) {
    return t_shown.shown && x >= t_shown.x && x - t_shown.x < t_shown.size && y >= t_shown.y &&
           y - t_shown.y < t_shown.size;
  };
  const auto claim_flag = [](config::MouseButton b) -> bool* {
    if (b == config::MouseButton::kLeft) return &t_left_claimed;
    if (b == config::MouseButton::kRight) return &t_right_claimed;
    return nullptr;
  };
  if (const auto* down = std::get_if<engine::MouseDown>(&event)) {
    bool* flag = claim_flag(down->btn);
    if (flag == nullptr || !on_button(down->x, down->y)) return false;
    *flag = true;
    return true;
  }
  if (const auto* up = std::get_if<engine::MouseUp>(&event)) {
    bool* flag = claim_flag(up->btn);
    return flag != nullptr && std::exchange(*flag, false);
  }
  if (std::holds_alternative<engine::MouseMove>(event)) return t_left_claimed;
  return false;
}

}  // namespace tw::win
