#include "win/actions/executor.h"

#include <array>
#include <atomic>
#include <chrono>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "core/action/action_geometry/geometry.h"
#include "core/action/native_action/identifiers.h"
#include "core/action/presets/action_checks.h"
#include "core/action/vars/cmd_literal.h"
#include "core/base/argv/quote.h"
#include "core/config/i18n/active.h"
#include "core/config/i18n/translate.h"
#include "core/gesture/keyseq/key_sequence.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/actions/preset_status.h"
#include "engine/builtin/builtin_seam.h"
#include "platform/clock/desktop_clock.h"
#include "platform/event/event.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/actions/popup_menu.h"
#include "win/actions/system_ops.h"
#include "win/audio/audio.h"
#include "win/clipboard/clipboard.h"
#include "win/display/display.h"
#include "win/effect/launch.h"
#include "win/hooks/hooks.h"
#include "win/input/injection.h"
#include "win/input/message_copy.h"
#include "win/launch/launch.h"
#include "win/lua_host/lua_host.h"
#include "win/preset_layout/preset_layout.h"
#include "win/toast/toast.h"
#include "win/tray/commands.h"
#include "win/tray/control_window.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace lt = logtext::actions;
using namespace std::chrono_literals;

constexpr std::uint8_t kWindows = 0;  // the platform argument of preset expansion
constexpr std::string_view kCheatsheetId = "tracewhirl.cheatsheet";
constexpr p::WParam kScMonitorPower = 0xF170;
constexpr p::LParam kMonitorOff = 2;
constexpr auto kForegroundSettle = 30ms;
constexpr auto kHeldActionWait = 500ms;
constexpr std::uint64_t kNoSelectionNoticeMs = 1600;
constexpr std::uint64_t kElevatedNoticeMs = 4000;
constexpr std::string_view kClipboardTextRef = "%TW_CLIPBOARD_TEXT%";

// Every mode but a lone press or release taps; `secured` changes nothing here.
constexpr std::array<PlayMode, 5> kPlayModes = {
    PlayMode::kTap,          // down_up
    PlayMode::kTap,          // mapping
    PlayMode::kTap,          // toggle
    PlayMode::kPressOnly,    // down
    PlayMode::kReleaseOnly,  // up
};

// The floater handler's options: 0 show, 1 hide, 2 toggle.
constexpr std::array<ControlRequest, 3> kFloaterRequests = {
    ControlRequest::kShowFloater, ControlRequest::kHideFloater, ControlRequest::kToggleFloater};

// Set by the first elevated-target notice of the run; shared with the
// hook health check, which warns through the same function.
std::atomic<bool> g_elevated_noticed{false};

const config::Preset* preset_of(const config::Action& action) {
  return std::get_if<config::Preset>(&action);
}

bool warns_elevated(const config::Action& action) {
  if (const auto* preset = preset_of(action)) return !preset->id.starts_with("fun.");
  return std::holds_alternative<config::KeySequence>(action) ||
         std::holds_alternative<config::Lua>(action) ||
         std::holds_alternative<config::WindowOp>(action);
}

Clock& clock() {
  return p::desktop_clock();
}

// Reads what `text` refers to into `variables`: the selection (unless read
// already) and the clipboard text. False when the selection was needed and
// none could be read.
bool fill_text_variables(std::string_view text, vars::Variables& variables) {
  bool selection_ok = true;
  if (text.find(vars::kSelectedTextRef) != std::string_view::npos &&
      !variables.contains(vars::kSelectedText)) {
    if (auto selected = read_selected_text(clock())) {
      variables.insert_or_assign(std::string(vars::kSelectedText), std::move(*selected));
    } else {
      selection_ok = false;
    }
  }
  if (text.find(kClipboardTextRef) != std::string_view::npos) {
    if (auto clip = clipboard_text()) {
      variables.insert_or_assign(std::string(vars::kClipboardText), std::move(*clip));
    }
  }
  return selection_ok;
}

std::string key_error_text(const keyseq::KeySeqError& error) {
  std::vector<i18n::TextArg> args;
  for (const auto& [name, value] : error.params) args.push_back({name, value});
  const std::string reason = i18n::translate(error.key, args);
  const std::string pos = std::to_string(error.pos + 1);
  return i18n::translate("keyseq.error.near", {{"pos", pos}, {"reason", reason}});
}

// Raises the target (restoring it when minimised) and gives it a moment
// when the foreground actually changed.
void bring_to_foreground(p::Window window) {
  const p::Window before = p::foreground_window();
  bring_forward(window);
  if (p::foreground_window() != before) clock().sleep_for(kForegroundSettle);
}

void run_key_sequence(const config::KeySequence& action,
                      const std::optional<TargetWindow>& target) {
  if (target && !target->edge_gesture) bring_to_foreground(p::Window{target->window});
  const auto steps = keyseq::parse_key_sequence(action.keys, false);
  if (!steps) {
    log_line(lt::kKeysUnparsable, key_error_text(steps.error()));
    return;
  }
  play_key_sequence(*steps, kPlayModes.at(static_cast<std::size_t>(action.mode)), clock());
}

void run_shell(const config::Shell& action, vars::Variables variables) {
  (void)fill_text_variables(action.script, variables);
  // Inserted values are text for cmd.exe, never syntax.
  const bool delayed = shell_delayed_expansion();
  const std::string command = vars::expand_variables(
      action.script, variables, [delayed](std::string_view value, std::string_view before) {
        return vars::cmd_literal(value, {.inside_quotes = vars::inside_double_quotes(before),
                                         .delayed_expansion = delayed});
      });
  run_shell_command(command);
}

void run_open_url(const config::OpenUrl& action, vars::Variables variables) {
  if (!fill_text_variables(action.url_template, variables)) {
    log_line(lt::kNoSelectionForUrl);
    queue_notice(i18n::translate("overlay.no_selection"), kNoSelectionNoticeMs);
    return;
  }
  const std::string url = vars::expand_url_template(action.url_template, variables);
  open_url(url, action.browser ? std::optional<std::string_view>(*action.browser) : std::nullopt);
}

void run_menu(const config::Menu& action, const std::optional<TargetWindow>& target,
              const vars::Variables& variables, std::int32_t x, std::int32_t y) {
  (void)start_detached("menu", "menu", [items = action.items, target, variables, x, y] {
    if (auto chosen = show_popup_menu(items, x, y)) {
      execute_action(chosen->action, target, variables, x, y);
    }
  });
}

// Inserted values are literal text for the program: one argument where the
// user wrote no quotes, quoted text that cannot end the user's quotes.
std::string argument_text(std::string_view value, std::string_view before) {
  if (vars::inside_double_quotes(before)) return argv::escape_inside_quotes(value);
  return argv::quote_argument(value);
}

bool activates_by_identity(const config::LaunchApp& action) {
  return action.activate_by_identity && !action.elevate &&
         action.if_running == config::IfRunning::kActivate && !action.args && !action.win_class &&
         !action.win_title;
}

void run_launch_app(config::LaunchApp action, vars::Variables variables) {
  (void)fill_text_variables(action.exe + action.args.value_or(""), variables);
  action.exe = vars::expand_variables(action.exe, variables);
  if (activates_by_identity(action) && activate_program_window(action.exe)) return;
  if (action.args) action.args = vars::expand_variables(*action.args, variables, argument_text);
  launch_app(action);
}

void run_concrete(const config::Action& action, const std::optional<TargetWindow>& target,
                  const vars::Variables& variables, std::int32_t x, std::int32_t y) {
  if (const auto* keys = std::get_if<config::KeySequence>(&action)) {
    run_key_sequence(*keys, target);
  } else if (const auto* shell = std::get_if<config::Shell>(&action)) {
    run_shell(*shell, variables);
  } else if (const auto* lua = std::get_if<config::Lua>(&action)) {
    const auto hwnd = target ? static_cast<std::intptr_t>(target->window) : 0;
    start_lua_action(lua->code, lua::build_script_context(
                                    x, y, hwnd, target ? target->process_id : 0, variables));
  } else if (const auto* url = std::get_if<config::OpenUrl>(&action)) {
    run_open_url(*url, variables);
  } else if (const auto* menu = std::get_if<config::Menu>(&action)) {
    run_menu(*menu, target, variables, x, y);
  } else if (const auto* launch = std::get_if<config::LaunchApp>(&action)) {
    run_launch_app(*launch, variables);
  } else if (const auto* op = std::get_if<config::WindowOp>(&action)) {
    if (target) window_op(p::Window{target->window}, op->op);
  } else if (const auto* key = std::get_if<config::SystemKey>(&action)) {
    if (auto done = run_system_key(key->key, key->step); !done) {
      log_line(lt::kActionFailed, "system_key", done.error().message());
    }
  }
}

Result<void> post_control(ControlRequest request) {
  const auto control = find_control_window();
  if (!control ||
      !p::post_message(control->window, kSettingsRequestMessage, std::to_underlying(request), 0)) {
    return fail(ErrorCode::kNotFound, "Engine control window is unavailable");
  }
  return {};
}

Result<VolumeMode> volume_mode(std::int8_t variant) {
  if (variant < 0 || variant > std::to_underlying(VolumeMode::kToggleMute)) {
    return fail(ErrorCode::kInvalidArgument, fmt::format("Unknown volume mode {}", variant));
  }
  return static_cast<VolumeMode>(variant);
}

// A text handler's text, typed or pasted through the clipboard.
Result<void> deliver_text(const presets::NativeAction& native, bool typed) {
  auto text = text_action_text(native, clock().local_now().date_time);
  if (!text) return std::unexpected(std::move(text.error()));
  if (typed) return type_text(*text);
  return paste_via_clipboard(*text, native.delay_millis);
}

// Sends the held button's marked up event exactly once: on release() or
// when it goes out of scope, whichever comes first.
class HeldButton {
 public:
  explicit HeldButton(config::MouseButton button) : button_(button) {}
  ~HeldButton() { release(); }
  HeldButton(const HeldButton&) = delete;
  HeldButton& operator=(const HeldButton&) = delete;

  void release() {
    if (released_) return;
    released_ = true;
    (void)send_marked_input(button_input(button_, false));
  }

 private:
  config::MouseButton button_;
  bool released_ = false;
};

}  // namespace

void warn_elevated_target(std::uint32_t pid) {
  if (p::own_process_elevated()) return;
  if (process_elevation(pid) != 1) return;
  if (g_elevated_noticed.exchange(true)) return;
  log_line(lt::kElevatedTarget, pid);
  if (auto shown = show_elevated_target_toast(); !shown) {
    log_line(lt::kToastFailedUseNotice, shown.error().message());
    queue_notice(i18n::translate("overlay.elevated_target"), kElevatedNoticeMs);
  }
}

void reset_elevated_notice_for_testing() {
  g_elevated_noticed.store(false);
}

Result<void> dispatch_action_kind(const presets::NativeAction& native,
                                  const std::optional<TargetWindow>& target,
                                  const vars::Variables& variables) {
  using presets::Handler;
  switch (native.handler) {
    case Handler::kWindowLayout:
      if (!target) return fail(ErrorCode::kNotFound, "Gesture target window is missing");
      if (!geometry::is_layout_target(target->desktop, target->window_class)) {
        log_line(lt::kLayoutSkipped);
        return {};
      }
      if (native.variant < 0 || static_cast<std::size_t>(native.variant) >= kLayoutOps) {
        return fail(ErrorCode::kInvalidArgument,
                    fmt::format("Unknown window layout {}", native.variant));
      }
      return run_layout(static_cast<LayoutOp>(native.variant), p::Window{target->window});
    case Handler::kTypeText:
      return deliver_text(native, native.variant == 1);
    case Handler::kTypeDateTime:
      return deliver_text(native, native.variant != 0);
    case Handler::kCopyPlain:
      return copy_as_plain_text();
    case Handler::kContrast:
      adjust_contrast(native.variant);
      return {};
    case Handler::kSetVolume:
      return set_system_volume(static_cast<std::uint8_t>(native.variant));
    case Handler::kAppVolume:
    case Handler::kMicVolume: {
      const auto mode = volume_mode(native.variant);
      if (!mode) return std::unexpected(mode.error());
      if (native.handler == Handler::kMicVolume) return adjust_mic_volume(*mode, native.flag);
      return adjust_app_volume(native.text, *mode, native.flag, target);
    }
    case Handler::kDisplayOff:
      if (auto posted =
              p::post_message(p::kHwndBroadcast, p::kWmSysCommand, kScMonitorPower, kMonitorOff);
          !posted) {
        return fail(ErrorCode::kIo,
                    fmt::format("Post display-off request: {}", posted.error().message()));
      }
      return {};
    case Handler::kSleep:
      return system_sleep();
    case Handler::kTogglePause:
      return post_control(ControlRequest::kTogglePause);
    case Handler::kSettings:
      return open_settings_program(SettingsPage::kMain);
    case Handler::kCheatSheet:
    case Handler::kDisableHere:
      return {};  // the engine handles these before a worker is started
    case Handler::kFloater:
      if (native.variant < 0 ||
          static_cast<std::size_t>(native.variant) >= kFloaterRequests.size()) {
        return fail(ErrorCode::kInvalidArgument,
                    fmt::format("Unknown floater option {}", native.variant));
      }
      return post_control(kFloaterRequests[static_cast<std::size_t>(native.variant)]);
    case Handler::kScreenEffect:
      launch_effect(static_cast<std::uint8_t>(native.variant), std::nullopt);
      return {};
    case Handler::kSnip:
      return start_snip_session({.folder = native.text,
                                 .mode = static_cast<std::uint8_t>(native.variant),
                                 .gesture_box = gesture_box(variables),
                                 .ocr_engine = kNoRecognition});
    case Handler::kOcr:
      return start_snip_session({.folder = std::nullopt,
                                 .mode = static_cast<std::uint8_t>(native.flag),
                                 .gesture_box = gesture_box(variables),
                                 .ocr_engine = static_cast<std::uint8_t>(native.variant)});
  }
  // A number no handler has; the switch above names every handler.
  return fail(ErrorCode::kInvalidArgument,
              fmt::format("Unknown built-in action {}", std::to_underlying(native.handler)));
}

void execute_action(const config::Action& action, const std::optional<TargetWindow>& target,
                    const vars::Variables& variables, std::int32_t x, std::int32_t y) {
  if (target && target->desktop && engine::needs_a_window(action)) {
    log_line(logtext::engine::kDesktopSkip);
    return;
  }
  const auto* preset = preset_of(action);
  if (preset != nullptr && preset->id == kCheatsheetId) {
    request_gesture_list({.target = target, .variables = variables, .x = x, .y = y});
    return;
  }
  if (target && warns_elevated(action)) warn_elevated_target(target->process_id);
  auto resolved = engine::resolve_preset_action(action, i18n::active_language_index());
  if (!resolved) return;
  if (const auto* native = std::get_if<presets::NativeAction>(&*resolved)) {
    if (auto done = dispatch_action_kind(*native, target, variables); !done) {
      engine::report_preset_failure(preset != nullptr ? std::string_view(preset->id) : "native",
                                    done.error().text());
    }
    return;
  }
  run_concrete(std::get<config::Action>(*resolved), target, variables, x, y);
}

void run_with_button_release(const std::optional<config::Action>& action,
                             const std::optional<TargetWindow>& target,
                             const vars::Variables& variables, std::int32_t x, std::int32_t y,
                             config::MouseButton button) {
  HeldButton held(button);
  if (!action) return;
  const std::uint8_t language = i18n::active_language_index();
  const auto intent = presets::classify_clipboard_action(*action, kWindows, language);
  if (intent != vars::ClipboardIntent::kOther) {
    if (copy_or_cut_by_message(intent == vars::ClipboardIntent::kCut)) return;
    // The keys go out while the button is down, on a thread of their own, so
    // a slow target cannot hold the button longer than the wait.
    auto done = std::make_shared<p::Event>();
    const bool started = start_detached("action", "copy while held",
                                        [done, action = *action, target, variables, x, y] {
                                          struct Signal {
                                            p::Event& event;
                                            ~Signal() { event.set(); }
                                          } signal{*done};
                                          execute_action(action, target, variables, x, y);
                                        });
    if (started) (void)done->wait_for(kHeldActionWait);
    return;
  }
  vars::Variables filled = variables;
  if (presets::uses_selected_text(*action, kWindows, language)) {
    if (auto selected = read_selected_text(clock())) {
      filled.insert_or_assign(std::string(vars::kSelectedText), std::move(*selected));
    }
  }
  held.release();
  execute_action(*action, target, filled, x, y);
}

}  // namespace tw::win
