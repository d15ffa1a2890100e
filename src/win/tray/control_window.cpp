#include "win/tray/control_window.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "core/gesture/keyseq/key_sequence.h"
#include "core/os/location/environment.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/tray/icon_image.h"
#include "core/shell/tray/menu.h"
#include "core/shell/tray/text_limits.h"
#include "core/shell/update/monitor.h"
#include "engine/notice/display_change.h"
#include "engine/panel/open_cheatsheet.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/state/reload.h"
#include "engine/state/tick.h"
#include "labs/menu/menu.h"
#include "platform/bridge/bridge.h"
#include "platform/hotkey/hotkey.h"
#include "platform/icon/icon.h"
#include "platform/input/input.h"
#include "platform/menu/menu.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/text/utf16.h"
#include "platform/window/window.h"
#include "win/activity/activity.h"
#include "win/autostart/autostart.h"
#include "win/engine/engine_thread.h"
#include "win/engine/labs_control.h"
#include "win/floater/floater.h"
#include "win/hooks/hooks.h"
#include "win/toast/toast.h"
#include "win/tray/commands.h"
#include "win/tray/recorder_gate.h"

namespace tw::win {
namespace {

namespace p = tw::platform;
using tray::MenuCommand;

constexpr std::uint32_t kWsPopup = 0x80000000;
constexpr std::uint32_t kTrayIconId = 1;
constexpr std::uint64_t kPauseNoticeMs = 1200;
constexpr std::string_view kBalloonTitle = "Tracewhirl";

enum class IconState : std::uint8_t { kNone = 0, kShown = 1, kTornDown = 2 };

// The engine thread's tray state.
struct TrayState {
  p::Window window{};
  p::Icon normal{};
  p::Icon paused{};
  std::uint32_t taskbar_created = 0;
  IconState icon = IconState::kNone;
  RecorderGate recorder;
  // Who set the recorder area; the area goes when that process has ended.
  std::optional<std::uint32_t> area_sender;
  // Carries the settings program's messages to the window.
  std::unique_ptr<p::bridge::Listener> listener;
};
thread_local TrayState t_tray;

// ---- state other threads read ----
std::atomic<std::uint64_t> g_window{0};
std::atomic<bool> g_paused{false};
// Set while the last balloon shown is the update balloon.
std::atomic<bool> g_balloon_click{false};

std::mutex g_path_mutex;
std::optional<std::filesystem::path> g_config_path;

std::mutex g_request_mutex;
std::optional<GestureListRequest> g_request;

// ---- icon images ----

p::Icon make_icon(tray::IconLook look) {
  const tray::IconPixels pixels = tray::draw_icon(look);
  std::array<std::uint8_t, pixels.size() * 4> bgra{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    bgra[i * 4 + 0] = raster::blue_of(pixels[i]);
    bgra[i * 4 + 1] = raster::green_of(pixels[i]);
    bgra[i * 4 + 2] = raster::red_of(pixels[i]);
    bgra[i * 4 + 3] = raster::alpha_of(pixels[i]);
  }
  return p::create_icon_from_pixels(tray::kIconSize, tray::kIconSize, bgra).value_or(p::Icon{});
}

template <std::size_t N>
void put_field(std::array<char16_t, N>& field, std::string_view utf8) {
  tray::copy_to_field(p::to_utf16(utf8), field);
}

// ---- pausing ----

void close_panel(engine::Engine& e) {
  if (std::exchange(e.panel, std::nullopt)) e.host->hide_panel();
}

void set_paused(engine::Engine& e, bool paused) {
  e.paused = paused;
  g_paused.store(paused);
  if (paused) {
    engine::reset(e);
    close_panel(e);
  }
}

void pause_control(ControlRequest request) {
  (void)engine::with_engine([request](engine::Engine& e) {
    if (request == ControlRequest::kTogglePause) {
      set_paused(e, !e.paused);
    } else if (request == ControlRequest::kPause) {
      set_paused(e, true);  // already paused: the reset and panel closing again
    } else if (request == ControlRequest::kResume && e.paused) {
      set_paused(e, false);
    }
  });
  announce_pause(PauseNotice::kIconOnly);
}

// ---- balloons ----

void show_plain_balloon(std::string_view text) {
  g_balloon_click.store(false);
  (void)show_balloon(text);
}

// ---- timers ----

void offer_update_notice() {
  auto notice = update::update_monitor().take_notice();
  if (!notice) return;
  bool reached = false;
  if (auto shown = show_update_toast(notice->version)) {
    reached = true;
  } else {
    log_line(logtext::win::kToastFailedUseBalloon, shown.error().text());
    g_balloon_click.store(false);
    reached = show_balloon(i18n::translate("update.available", {{"version", notice->version}}));
    g_balloon_click.store(reached);
  }
  notice->reply.set_value(reached);
}

void on_tick_timer() {
  offer_update_notice();
  {
    ActivityScope mark(Phase::kTrayTimer, 0);
    (void)engine::with_engine([](engine::Engine& e) { engine::engine_tick(e); });
  }
  {
    ActivityScope mark(Phase::kHookCheck, 0);
    check_hook_health();
  }
  t_tray.recorder.check_owner();
  if (t_tray.area_sender && !is_settings_process(*t_tray.area_sender)) {
    t_tray.area_sender.reset();
    (void)engine::with_engine([](engine::Engine& e) { e.recorder_area = {}; });
  }
}

void on_reload_timer() {
  ActivityScope mark(Phase::kConfigPoll, 0);
  (void)sync_overlay_to_screen(virtual_screen_rect());
  apply_config_reload();
}

// ---- the tray menu ----

void show_tray_menu() {
  const labs::LabsMenuState lab = labs::labs_menu_state();
  tray::MenuState state{.update_version = update::pending_update_version(),
                        .labs_running = lab.running,
                        .labs_paused = lab.paused,
                        .pet_label = lab.pet_enabled ? std::optional(lab.pet_label) : std::nullopt,
                        .pet_hidden = lab.pet_hidden,
                        .floater_feature_on = floater_feature_on(),
                        .floater_shown = floater_shown(),
                        .paused = engine::engine_paused_now(),
                        .autostart_on = autostart_enabled()};
  auto menu = p::create_popup_menu();
  if (!menu) return;
  for (const tray::MenuRow& row : tray::build_menu(state)) {
    if (row.is_separator()) {
      (void)p::append_menu_separator(*menu);
    } else {
      (void)p::append_menu_item(*menu, static_cast<std::uint32_t>(*row.command), row.text,
                                row.checked ? p::kMenuChecked : 0);
    }
  }
  const p::PointI at = p::cursor_pos();
  (void)p::set_foreground_window(t_tray.window);
  (void)p::track_popup_menu(
      *menu, {.flags = p::kTpmRightButton | p::kTpmBottomAlign, .at = at, .owner = t_tray.window});
  (void)p::post_message(t_tray.window, p::kWmNull, 0, 0);
  p::destroy_menu(*menu);
}

void open_settings_logged(SettingsPage page) {
  if (auto r = open_settings_program(page); !r) {
    log_line(logtext::win::kOpenSettingsFailed, r.error().text());
  }
}

void toggle_autostart() {
  const bool was_on = autostart_enabled();
  const auto changed = set_autostart(!was_on);
  if (changed) {
    show_plain_balloon(i18n::translate(was_on ? "tray.autostart_off" : "tray.autostart_on"));
  } else {
    show_plain_balloon(i18n::translate("error.autostart", {{"err", changed.error().text()}}));
  }
}

void restart_from_menu() {
  if (auto r = restart_engine()) {
    quit_engine();
  } else {
    log_line(logtext::win::kRestartFailed, r.error().text());
    show_plain_balloon(i18n::translate("tray.restart_failed", {{"err", r.error().text()}}));
  }
}

struct CommandRow {
  MenuCommand id;
  void (*run)();
};
constexpr std::array kCommands{
    CommandRow{MenuCommand::kTogglePause, [] { toggle_pause(); }},
    CommandRow{MenuCommand::kQuit, [] { quit_engine(); }},
    CommandRow{MenuCommand::kSettings, [] { open_settings_logged(SettingsPage::kMain); }},
    CommandRow{MenuCommand::kOpenFolder, [] { open_config_folder(); }},
    CommandRow{MenuCommand::kAutostart, [] { toggle_autostart(); }},
    CommandRow{MenuCommand::kAbout, [] { open_settings_logged(SettingsPage::kAbout); }},
    CommandRow{MenuCommand::kRestart, [] { restart_from_menu(); }},
    CommandRow{MenuCommand::kLabsPause, [] { labs::labs_tray_command(MenuCommand::kLabsPause); }},
    CommandRow{MenuCommand::kPetMove, [] { labs::labs_tray_command(MenuCommand::kPetMove); }},
    CommandRow{MenuCommand::kPetHide, [] { labs::labs_tray_command(MenuCommand::kPetHide); }},
    CommandRow{MenuCommand::kFloater, [] { set_floater_hidden(FloaterVisibility::kToggle); }},
};

void run_menu_command(std::uint16_t id) {
  for (const auto& row : kCommands) {
    if (static_cast<std::uint16_t>(row.id) == id) return row.run();
  }
}

void on_tray_callback(p::LParam lparam) {
  switch (static_cast<std::uint32_t>(lparam) & 0xFFFF) {
    case p::kWmContextMenu:
    case p::kWmRButtonUp:
      show_tray_menu();
      break;
    case p::kWmLButtonUp:
      open_settings_logged(SettingsPage::kMain);
      break;
    case p::kNinBalloonUserClick:
      if (g_balloon_click.exchange(false)) open_settings_logged(SettingsPage::kAbout);
      break;
    default:
      break;
  }
}

// ---- the desktop pet's menu ----

void show_pet_menu(p::Window pet) {
  const labs::LabsMenuState lab = labs::labs_menu_state();
  const auto path = stored_config_path();
  if (!lab.pet_enabled || lab.pet_hidden || !path) return;
  const auto settings = engine::with_engine([](engine::Engine& e) { return e.config.settings; });
  if (!settings) return;
  const std::vector<labs::PetMenuItem> items = labs::pet_menu_items(*settings);
  auto menu = p::create_popup_menu();
  if (!menu) return;
  p::Menu group_menu{};  // none while no group is open
  std::string group;
  auto close_group = [&] {
    if (!group_menu) return;
    (void)p::append_submenu(*menu, group_menu, group);
    group_menu = {};
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const labs::PetMenuItem& item = items[i];
    if (item.group != group || item.group.empty()) close_group();
    group = item.group;
    // A submenu that cannot be made leaves its items in the menu itself.
    if (!item.group.empty() && !group_menu) group_menu = p::create_popup_menu().value_or(p::Menu{});
    const p::Menu target = group_menu ? group_menu : *menu;
    if (item.separator_before) (void)p::append_menu_separator(target);
    (void)p::append_menu_item(target, static_cast<std::uint32_t>(i + 1), item.label,
                              item.checked ? p::kMenuChecked : 0);
  }
  close_group();
  (void)p::set_foreground_window(t_tray.window);
  const auto chosen = p::track_popup_menu(
      *menu, {.flags = p::kTpmReturnCmd | p::kTpmNoNotify | p::kTpmVertical | p::kTpmRightButton,
              .at = p::cursor_pos(),
              .owner = t_tray.window,
              .exclude = p::window_rect(pet)});
  (void)p::post_message(t_tray.window, p::kWmNull, 0, 0);
  p::destroy_menu(*menu);
  if (!chosen || *chosen == 0 || *chosen > items.size()) return;
  if (labs::apply_pet_menu_item(items[*chosen - 1], *path)) {
    apply_config_reload();
  } else {
    show_plain_balloon(i18n::translate("tray.reload_failed"));
  }
}

// ---- settings program requests ----

void set_recorder_area(p::LParam lparam, std::uint32_t sender) {
  const bool ran = engine::with_engine([lparam](engine::Engine& e) {
    if (lparam == 0) {
      e.recorder_area = {};
      return;
    }
    const auto packed = static_cast<std::uint64_t>(lparam);
    auto part = [packed](int i) {
      return static_cast<std::int32_t>(static_cast<std::int16_t>(packed >> (16 * i)));
    };
    const std::int32_t left = part(0), top = part(1), right = part(2), bottom = part(3);
    e.recorder_area = {.valid = top < bottom && left < right,
                       .left = left,
                       .top = top,
                       .right = right,
                       .bottom = bottom};
  });
  if (ran) t_tray.area_sender = lparam == 0 ? std::nullopt : std::optional(sender);
}

void take_gesture_list_request() {
  std::optional<GestureListRequest> request;
  {
    std::lock_guard lock(g_request_mutex);
    request = std::exchange(g_request, std::nullopt);
  }
  if (!request) return;
  (void)engine::with_engine([&](engine::Engine& e) {
    engine::open_cheatsheet(e, request->target, request->variables, request->x, request->y);
  });
}

}  // namespace

// ---- creation and teardown ----

bool create_control_window(bool show_tray, std::string_view pause_hotkey,
                           std::optional<std::filesystem::path> config_path) {
  auto made = p::create_window({.class_name = std::string(kControlWindowClass),
                                .style = kWsPopup,
                                .ex_style = p::kWsExToolWindow,
                                .proc = control_window_proc});
  if (!made) return false;
  const p::Window window = *made;
  g_window.store(window.id);
  (void)p::set_timer(window, kTickTimer, 250);
  if (config_path) (void)p::set_timer(window, kReloadTimer, 1000);
  t_tray = TrayState{};
  t_tray.window = window;
  t_tray.taskbar_created = p::register_window_message(p::kTaskbarCreatedMessage);
  auto listener = p::bridge::listen(window, kControlWindowClass,
                                    p::bridge::bridge_folder(location::process_environment()));
  if (listener) {
    t_tray.listener = std::move(*listener);
  } else {
    log_line(logtext::win::kBridgeListenFailed, listener.error().text());
  }
  {
    std::lock_guard lock(g_path_mutex);
    g_config_path = std::move(config_path);
  }
  t_tray.normal = make_icon(tray::IconLook::kNormal);
  t_tray.paused = make_icon(tray::IconLook::kPaused);
  t_tray.icon = show_tray ? IconState::kShown : IconState::kNone;
  register_pause_hotkey(window, pause_hotkey);
  if (show_tray && !set_tray_icon(p::TrayAction::kAdd, false)) {
    log_line(logtext::win::kTrayIconFailed);
  }
  return true;
}

void remove_tray_icon(bool created) {
  if (created) (void)set_tray_icon(p::TrayAction::kDelete, false);
  t_tray.listener.reset();
  // Nothing reaches the window from other threads any more.
  g_window.store(0);
  t_tray.icon = IconState::kTornDown;
  (void)p::destroy_icon(std::exchange(t_tray.normal, p::Icon{}));
  (void)p::destroy_icon(std::exchange(t_tray.paused, p::Icon{}));
}

std::optional<std::filesystem::path> stored_config_path() {
  std::lock_guard lock(g_path_mutex);
  return g_config_path;
}

p::Window control_window() {
  return p::Window{g_window.load()};
}

void refresh_tray_icon() {
  (void)set_tray_icon(p::TrayAction::kModify, g_paused.load());
}

bool engine_paused_copy() {
  return g_paused.load();
}

// ---- tray icon ----

bool set_tray_icon(p::TrayAction action, bool paused) {
  if (t_tray.icon == IconState::kNone) return true;
  if (t_tray.icon == IconState::kTornDown) return false;
  p::TrayIconData data{.window = t_tray.window, .id = kTrayIconId};
  if (action != p::TrayAction::kDelete) {
    data.flags = p::kNifMessage | p::kNifIcon | p::kNifTip;
    data.callback_message = kTrayCallbackMessage;
    data.icon = paused ? t_tray.paused : t_tray.normal;
    put_field(data.tip, i18n::translate(paused ? "tray.tip_paused" : "tray.tip"));
  }
  return p::shell_notify_icon(action, data).has_value();
}

bool show_balloon(std::string_view text) {
  if (t_tray.icon != IconState::kShown) return false;
  p::TrayIconData data{.window = t_tray.window, .id = kTrayIconId, .flags = p::kNifInfo};
  put_field(data.info, text);
  put_field(data.info_title, kBalloonTitle);
  return p::shell_notify_icon(p::TrayAction::kModify, data).has_value();
}

// ---- pause ----

void register_pause_hotkey(p::Window window, std::string_view text) {
  (void)p::unregister_hotkey(window, kPauseHotkeyId);
  const auto hotkey = keyseq::parse_hotkey(text);
  if (!hotkey) {
    if (text.empty()) return;
    // The parser's own message when the text does not parse; a text that
    // parses but names no keyboard key is quoted as it stands.
    const auto parsed = keyseq::parse_key_sequence(text, false);
    std::string reason(text);
    if (!parsed) {
      std::vector<i18n::TextArg> args;
      for (const auto& [name, value] : parsed.error().params) args.push_back({name, value});
      reason = i18n::translate(parsed.error().key, args);
    }
    log_line(logtext::win::kPauseHotkeyUnparsable, reason);
    return;
  }
  constexpr std::array<std::uint32_t, 4> kModBits{p::kModControl, p::kModAlt, p::kModShift,
                                                  p::kModWin};
  std::uint32_t modifiers = p::kModNoRepeat;
  for (keyseq::Modifier m : hotkey->modifiers) modifiers |= kModBits[static_cast<std::size_t>(m)];
  if (!p::register_hotkey(window, kPauseHotkeyId, modifiers, hotkey->vk)) {
    log_line(logtext::win::kPauseHotkeyTaken, text);
  }
}

void toggle_pause() {
  if (!engine::with_engine([](engine::Engine& e) { set_paused(e, !e.paused); })) return;
  announce_pause(PauseNotice::kShow);
}

void announce_pause(PauseNotice notice) {
  const bool paused = engine::engine_paused_now();
  (void)set_tray_icon(p::TrayAction::kModify, paused);
  if (notice == PauseNotice::kIconOnly) return;
  log_line(paused ? logtext::win::kPaused : logtext::win::kResumed);
  queue_notice(i18n::translate(paused ? "tray.paused_toast" : "tray.resumed_toast"),
               kPauseNoticeMs);
}

// ---- hot reload ----

void apply_config_reload() {
  const auto outcome =
      engine::with_engine([](engine::Engine& e) { return engine::poll_config_reload(e); });
  if (!outcome) return;
  if (const auto* failed = std::get_if<engine::ReloadFailed>(&*outcome)) {
    log_line(logtext::win::kReloadFailed, failed->error);
    show_plain_balloon(i18n::translate("tray.reload_failed"));
    return;
  }
  const auto* applied = std::get_if<engine::ReloadApplied>(&*outcome);
  if (applied == nullptr) return;
  log_line(logtext::win::kReloaded, applied->scopes, applied->bindings);
  const auto config = engine::with_engine([](engine::Engine& e) { return e.config; });
  if (config) {
    update::UpdateMonitor& monitor = update::update_monitor();
    monitor.set_enabled(config->settings.update_check);
    monitor.set_notify(config->settings.update_notify);
    monitor.wake();
    const auto path = stored_config_path();
    apply_labs_settings(*config, path);
    apply_floater_settings(*config, path);
  }
  if (!applied->own_write) {
    queue_notice(i18n::translate("toast.config_updated"), kPauseNoticeMs);
  }
  if (applied->pause_hotkey) register_pause_hotkey(t_tray.window, *applied->pause_hotkey);
}

// ---- gesture list ----

void request_gesture_list(GestureListRequest request) {
  {
    std::lock_guard lock(g_request_mutex);
    g_request = std::move(request);
  }
  const p::Window window = control_window();
  if (!window || !p::post_message(window, kSettingsRequestMessage,
                                  std::to_underlying(ControlRequest::kGestureList), 0)) {
    log_line(logtext::win::kNoControlWindow);
  }
}

// ---- messages ----

p::LResult handle_settings_request(p::WParam code, p::LParam lparam, std::uint32_t sender_pid) {
  const auto request = static_cast<ControlRequest>(code);
  switch (request) {
    case ControlRequest::kTogglePause:
    case ControlRequest::kPause:
    case ControlRequest::kResume:
      pause_control(request);
      return 0;
    case ControlRequest::kRecorderArea:
      set_recorder_area(lparam, sender_pid);
      return 0;
    case ControlRequest::kRecording:
      return t_tray.recorder.request(lparam != 0, sender_pid);
    case ControlRequest::kRecordingResult:
      return t_tray.recorder.result(sender_pid);
    case ControlRequest::kGestureList:
      take_gesture_list_request();
      return 0;
    case ControlRequest::kShowFloater:
      set_floater_hidden(FloaterVisibility::kShow);
      return 0;
    case ControlRequest::kHideFloater:
      set_floater_hidden(FloaterVisibility::kHide);
      return 0;
    case ControlRequest::kToggleFloater:
      set_floater_hidden(FloaterVisibility::kToggle);
      return 0;
  }
  return 0;  // not a request of this program
}

p::LResult control_window_proc(p::Window window, std::uint32_t message, p::WParam wparam,
                               p::LParam lparam) {
  switch (message) {
    case p::kWmTimer:
      if (wparam == kTickTimer) on_tick_timer();
      if (wparam == kReloadTimer) on_reload_timer();
      return 0;
    case p::kWmHotkey:
      if (wparam == kPauseHotkeyId) toggle_pause();
      return 0;
    case p::kWmCommand:
      run_menu_command(static_cast<std::uint16_t>(wparam & 0xFFFF));
      return 0;
    case p::kWmDisplayChange: {
      ActivityScope mark(Phase::kDisplayChange, 0);
      (void)engine::with_engine([](engine::Engine& e) { engine::handle_display_change(e); });
      break;
    }
    case kTrayCallbackMessage:
      on_tray_callback(lparam);
      return 0;
    case kSettingsRequestMessage:
      return handle_settings_request(wparam, lparam, p::message_sender_pid());
    case kPetMenuMessage:
      show_pet_menu(p::Window{static_cast<std::uint64_t>(wparam)});
      return 0;
    default:
      break;
  }
  if (message == t_tray.taskbar_created && t_tray.taskbar_created != 0 &&
      t_tray.icon != IconState::kTornDown) {
    (void)set_tray_icon(p::TrayAction::kAdd, engine::engine_paused_now());
  }
  // Creation itself needs the default answers.
  return p::default_window_proc(window, message, wparam, lparam);
}

}  // namespace tw::win
