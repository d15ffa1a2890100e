/*
 * Stamps each mouse or keyboard callback on a process-wide tick, passes on records this program
 * injected, turns the others into engine events and answers the system with the engine's verdict.
 * begin_hook_thread has to run before install_hooks on the same thread, because the state is
 * thread-local and starting it wipes the stored handles. The health check compares the stamped
 * tick with the system's last input tick and, after a lasting gap, reinstalls both hooks and
 * resets the engine. Events that were not swallowed can also go to the labs feed, after the engine
 * has answered.
 */
#include "win/hooks/hooks.h"

#include <atomic>
#include <bitset>
#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "core/config/i18n/translate.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/input/handler.h"
#include "engine/notice/display_change.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/engine.h"
#include "engine/state/lifecycle.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/monitor/monitor.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "win/actions/executor.h"
#include "win/activity/activity.h"
#include "win/floater/floater.h"
#include "win/hooks/hook_event.h"
#include "win/hooks/pressed_keys.h"
#include "win/recorder/recorder.h"

namespace tw::win {
namespace {

namespace lt = logtext::win;
namespace p = platform;

// How long the system has to stay ahead of the callbacks before the hooks count as dead.
constexpr std::uint32_t kGapMs = 1000;
// Least time between two installation attempts, failed ones included, so a lasting gap does not
// cause a reinstall at every check.
constexpr std::uint32_t kReinstallSpacingMs = 30000;
constexpr std::int64_t kSlowCallbackMs = 19;  // above this a callback is logged

struct HookThreadState {
  Clock* clock = nullptr;
  bool installed = false;
  p::Hook mouse;
  p::Hook keyboard;
  std::uint32_t last_install_tick = 0;
  bool gap_seen = false;
  // Meaningful only while gap_seen is set.
  std::uint32_t gap_start = 0;
  p::InputInterest interest;  // as last reported
  PressedKeys pressed;
  // One bit per InputEvent alternative, by variant index; begin_hook_thread clears them, so each
  // kind can be logged again after a new start.
  std::bitset<std::variant_size_v<engine::InputEvent>> unswallowable_logged;
};

thread_local HookThreadState t_hooks;

// Process-wide: written by the callbacks, read by the health check.
std::atomic<std::uint32_t> g_last_hook_event_tick{0};

// Falls back to the real clock, so a callback or dispatch also works on a thread that never called
// begin_hook_thread.
Clock& hook_clock() {
  return t_hooks.clock != nullptr ? *t_hooks.clock : real_clock();
}

p::LResult pass(int code, p::WParam wparam, p::LParam lparam) {
  return p::call_next_hook(code, wparam, lparam);
}

// Beyond the trigger buttons, what the engine may swallow while it is in
// this state: everything while a gesture, a chord, the gesture list or a
// recording is under way; buttons while an edge zone is armed or a release
// is owed; keys while held keys' repeats are swallowed.
p::InputInterest interest_of(const engine::Engine& e) {
  const bool all = e.capture || e.left_chord || e.panel || e.recorder_area.valid;
  return p::InputInterest{
      .buttons = all || e.edge_dwell || !e.swallowed_ups.empty(),
      .wheel = all,
      .keyboard = all || !e.held_keys.empty(),
  };
}

// Runs after every handled event, so an unchanged interest returns early and the platform hears
// only of changes.
void report_interest(const engine::Engine& e) {
  const p::InputInterest now = interest_of(e);
  if (now == t_hooks.interest) return;
  t_hooks.interest = now;
  p::input_interest(now);
}

// Stamped on the hook clock, as the labs age events on the desktop's clock.
std::optional<labs::LabsInput> labs_record(const engine::InputEvent& event, bool injected,
                                           p::LParam lparam) {
  const bool allow = labs::labs_flags().allow_injected_input.load(std::memory_order_relaxed);
  const auto now = hook_clock().steady_now();
  if (const auto* down = std::get_if<engine::MouseDown>(&event)) {
    if (injected && !allow) return std::nullopt;
    return labs::LabsInput{labs::LabsButton{down->btn, true, injected}, now};
  }
  if (const auto* up = std::get_if<engine::MouseUp>(&event)) {
    if (injected && !allow) return std::nullopt;
    return labs::LabsInput{labs::LabsButton{up->btn, false, injected}, now};
  }
  if (const auto* wheel = std::get_if<engine::Wheel>(&event)) {
    if (injected && !allow) return std::nullopt;
    return labs::LabsInput{labs::LabsWheel{wheel->step, injected}, now};
  }
  const bool key_down = std::holds_alternative<engine::KeyDown>(event);
  if (!key_down && !std::holds_alternative<engine::KeyUp>(event)) return std::nullopt;
  const auto& data = *reinterpret_cast<const p::KeyHookData*>(lparam);
  // Keys are dispatched with injected = false, so the feed reads the flag from the hook record
  // itself. This needs lparam to point at the live KeyHookData, which holds only during the
  // callback.
  const bool key_injected = (data.flags & p::kKeyHookInjected) != 0;
  if (key_injected && !allow) return std::nullopt;
  const bool extended = (data.flags & p::kKeyHookExtended) != 0;
  // note() changes the held set, so it comes after the injected test: a key the feed refuses must
  // not make the next real press look like a repeat.
  const auto repeat = t_hooks.pressed.note(data.scan, extended, key_down);
  if (!repeat) return std::nullopt;
  return labs::LabsInput{
      labs::LabsKey{static_cast<std::uint16_t>(data.vk), static_cast<std::uint16_t>(data.scan),
                    extended, key_down, *repeat, key_injected},
      now};
}

}  // namespace

void begin_hook_thread(Clock& clock) {
  t_hooks = HookThreadState{};
  t_hooks.clock = &clock;
}

// Call it only with no hooks installed: the handles are overwritten, and the old ones could then
// no longer be removed. Nothing is stored until both hooks are in, so a failure leaves the state
// as it was.
Result<void> install_hooks() {
  auto mouse = p::set_hook(p::HookKind::kMouse, mouse_hook_proc);
  if (!mouse) {
    const std::string err = mouse.error().text();
    const i18n::TextArg args[] = {{"err", err}};
    return fail(ErrorCode::kIo, i18n::translate("cli.hook_mouse_failed", args));
  }
  auto keyboard = p::set_hook(p::HookKind::kKeyboard, keyboard_hook_proc);
  if (!keyboard) {
    const std::string err = keyboard.error().text();
    p::unhook(*mouse);
    const i18n::TextArg args[] = {{"err", err}};
    return fail(ErrorCode::kIo, i18n::translate("cli.hook_kbd_failed", args));
  }
  t_hooks.installed = true;
  t_hooks.mouse = *mouse;
  t_hooks.keyboard = *keyboard;
  const std::uint32_t now = p::tick_count();
  // Counts the installation as an event; otherwise input from before it would at once look like
  // input the new hooks missed.
  g_last_hook_event_tick.store(now, std::memory_order_relaxed);
  t_hooks.last_install_tick = now;
  return {};
}

void remove_hooks() {
  if (!t_hooks.installed) return;
  t_hooks.installed = false;
  (void)p::unhook(t_hooks.mouse);
  (void)p::unhook(t_hooks.keyboard);
  t_hooks.mouse = {};
  t_hooks.keyboard = {};
}

bool hooks_installed() {
  return t_hooks.installed;
}

std::uint32_t last_hook_event_tick() {
  return g_last_hook_event_tick.load(std::memory_order_relaxed);
}

p::LResult mouse_hook_proc(int code, p::WParam wparam, p::LParam lparam) {
  g_last_hook_event_tick.store(p::tick_count(), std::memory_order_relaxed);
  const auto& data = *reinterpret_cast<const p::MouseHookData*>(lparam);
  // The hook contract wants negative codes passed on untouched, and the test comes first so the
  // record is not read for them. Skipping marked records keeps the engine from reacting to its own
  // replays and key sequences.
  if (code < 0 || data.extra_info == kInjectedMarker) return pass(code, wparam, lparam);
  ActivityScope mark(Phase::kMouseHook, static_cast<std::uint32_t>(wparam));
  const auto event = mouse_event(static_cast<std::uint32_t>(wparam), data);
  if (!event) return pass(code, wparam, lparam);
  // Events the floater claims still reach their window, but neither the engine nor the labs feed
  // sees them.
  if (floater_claims_event(*event)) return pass(code, wparam, lparam);
  // Done before the dispatch, so a gesture begun by this press meets an overlay that fits the
  // current screen.
  if (std::holds_alternative<engine::MouseDown>(*event)) {
    ActivityScope sync(Phase::kDisplaySync, 0);
    (void)sync_overlay_to_screen(virtual_screen_rect());
  }
  const bool injected = (data.flags & p::kMouseHookInjected) != 0;
  return dispatch_input_event(*event, injected, data.swallowable, code, wparam, lparam);
}

p::LResult keyboard_hook_proc(int code, p::WParam wparam, p::LParam lparam) {
  g_last_hook_event_tick.store(p::tick_count(), std::memory_order_relaxed);
  const auto& data = *reinterpret_cast<const p::KeyHookData*>(lparam);
  if (code < 0 || data.extra_info == kInjectedMarker) return pass(code, wparam, lparam);
  const auto message = static_cast<std::uint32_t>(wparam);
  const bool down = message == p::kWmKeyDown || message == p::kWmSysKeyDown;
  if (down || message == p::kWmKeyUp || message == p::kWmSysKeyUp) {
    const bool extended = (data.flags & p::kKeyHookExtended) != 0;
    // Asked ahead of the engine: while it returns a verdict, the key goes to neither the engine
    // nor the labs feed. No verdict means normal handling.
    if (const auto recorded = hotkey_record_filter(data.vk, down, extended)) {
      return *recorded == engine::Verdict::kSwallow ? 1 : pass(code, wparam, lparam);
    }
  }
  ActivityScope mark(Phase::kKeyboardHook, message);
  const auto event = key_event(message, data);
  if (!event) return pass(code, wparam, lparam);
  // The engine never sees the system's injected flag for keys.
  return dispatch_input_event(*event, false, data.swallowable, code, wparam, lparam);
}

p::LResult dispatch_input_event(const engine::InputEvent& event, bool injected, bool swallowable,
                                int code, p::WParam wparam, p::LParam lparam) {
  Clock& clock = hook_clock();
  const auto t0 = clock.steady_now();
  // The interest is reported inside the same engine access, so it matches the state this event
  // left behind. The result is empty when the engine could not be reached, for example when a
  // callback arrives while the slot is in use.
  const std::optional<engine::Verdict> verdict = engine::with_engine([&](engine::Engine& e) {
    const engine::Verdict v = engine::handle_input_event(e, event, injected);
    report_interest(e);
    return v;
  });
  // A missing verdict also differs from kSwallow, so an event the engine could not take is still
  // offered.
  if (labs::labs_flags().labs_running.load(std::memory_order_acquire) &&
      verdict != engine::Verdict::kSwallow) {
    if (auto record = labs_record(event, injected, lparam)) (void)labs::offer_labs_input(*record);
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(clock.steady_now() - t0);
  // Includes the labs feed as well as the engine. A clock that steps back counts as 0; 19 ms stays
  // quiet and 20 ms is logged.
  const std::int64_t ms = elapsed.count() < 0 ? 0 : elapsed.count();
  if (ms > kSlowCallbackMs) {
    log_line(lt::kHookSlow, ms, event_text(event), verdict_text(verdict));
  }
  if (!verdict) {
    log_line(lt::kHookReentered, event_text(event));
    return pass(code, wparam, lparam);
  }
  if (*verdict == engine::Verdict::kPass) return pass(code, wparam, lparam);
  if (!swallowable) {
    if (!t_hooks.unswallowable_logged.test(event.index())) {
      t_hooks.unswallowable_logged.set(event.index());
      log_line(lt::kSwallowIgnored, event_text(event));
    }
    return pass(code, wparam, lparam);
  }
  return 1;
}

zones::Rect virtual_screen_rect() {
  const p::RectI r = p::virtual_screen();
  return zones::Rect{r.left, r.top, r.width() < 2 ? 1 : r.width(), r.height() < 2 ? 1 : r.height()};
}

bool sync_overlay_to_screen(const zones::Rect& screen) {
  return engine::with_engine([&](engine::Engine& e) {
    if (e.overlay->bounds() != screen) {
      log_line(lt::kOverlayMismatch);
      engine::handle_display_change(e);
    }
  });
}

// Has to run on the hook thread, since it reads and replaces that thread's handles. It never asks
// whether hooks are installed, so after a failed reinstall later checks try again.
void check_hook_health() {
  const auto last_input = p::last_input_tick();
  if (!last_input) return;
  const p::Window foreground = p::foreground_window();
  const std::uint32_t pid =
      foreground ? p::window_thread_process(foreground).value_or(p::ThreadProcess{}).pid : 0;
  // Windows keeps input meant for an elevated window from the hooks of a process that is not
  // elevated, so silence is expected here and reinstalling would not help. An undetermined answer
  // (2) goes on to the gap test.
  if (pid != 0 && !p::own_process_elevated() && process_elevation(pid) == 1) {
    warn_elevated_target(pid);
    t_hooks.gap_seen = false;
    return;
  }
  const std::uint32_t now = p::tick_count();
  const std::uint32_t last_event = last_hook_event_tick();
  // The signed difference survives the wrap of the 32-bit tick: input at 5 after an event at
  // 0xFFFFFFFB gives 10, so the input counts as later.
  if (static_cast<std::int32_t>(*last_input - last_event) <= 0) {
    t_hooks.gap_seen = false;
    return;
  }
  // Hooks that saw input since the gap began are alive, only behind the
  // system under load: the gap counts from now.
  if (!t_hooks.gap_seen || static_cast<std::int32_t>(last_event - t_hooks.gap_start) >= 0) {
    t_hooks.gap_seen = true;
    t_hooks.gap_start = now;
  }
  // With a gap starting at 10000 and checks every 250 ms, the check at 10750 returns and the one
  // at 11000 goes on, provided no callback came in between.
  if (now - t_hooks.gap_start < kGapMs) return;
  if (now - t_hooks.last_install_tick < kReinstallSpacingMs) return;
  remove_hooks();
  t_hooks.gap_seen = false;
  // Presses and releases during the gap never reached the engine, so a gesture or held key it
  // still remembers may be long over; the reset drops that state.
  if (auto installed = install_hooks()) {
    (void)engine::with_engine([](engine::Engine& e) { engine::reset(e); });
    // Uses the tick read before the reinstall, as install_hooks has since overwritten the shared
    // one.
    log_line(lt::kHookReinstalled, now - last_event);
  } else {
    // install_hooks sets this tick only on success; setting it here makes the next attempt wait
    // the full spacing too.
    t_hooks.last_install_tick = now;
    log_line(lt::kHookReinstallFailed, installed.error().message());
  }
}

int process_elevation(std::uint32_t pid) {
  const auto elevated = p::process_elevated(pid);
  if (!elevated) return 2;
  return *elevated ? 1 : 0;
}

void clear_labs_pressed_keys() {
  t_hooks.pressed.clear();
}

}  // namespace tw::win
