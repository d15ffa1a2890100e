#include "labs/win/focus.h"

#include <algorithm>
#include <utility>

#include "core/base/text/ascii.h"
#include "core/os/log/log.h"
#include "labs/runtime/exclusion.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::labs::win {

namespace {

namespace p = platform;

constexpr std::uint32_t kEsPassword = 0x0020;
constexpr std::array kHookedEvents{p::WinEvent::kForeground, p::WinEvent::kFocus,
                                   p::WinEvent::kDesktopSwitch};
constexpr std::size_t kClassNameUnits = 256;

// The foreground window as read now, in the tracker's terms.
struct ForegroundRead {
  bool valid = false;
  p::Window foreground{};
  p::Window focus{};
  std::uint32_t thread = 0;
  std::uint32_t process = 0;
};

ForegroundRead read_foreground() {
  ForegroundRead read;
  read.foreground = p::foreground_window();
  if (!read.foreground) return read;
  const auto owner = p::window_thread_process(read.foreground);
  if (!owner) return read;
  read.thread = owner->tid;
  const auto focus = p::thread_focus_window(owner->tid);
  if (!focus) return read;
  read.valid = true;
  read.focus = *focus;
  read.process = owner->pid;
  return read;
}

bool same_as_recorded(const FocusTracker& t, const ForegroundRead& read) {
  return read.foreground == t.foreground && read.focus == t.focus && read.thread == t.thread &&
         read.process == t.process;
}

bool is_edit_class(std::string_view lower) {
  return lower == "edit" || lower.starts_with("windowsforms10.edit.");
}

// Moves the phase of `e` to `target` with a new generation, unless it
// already is there; the state word that holds afterwards.
std::uint64_t move_phase(LabsFlags& flags, std::uint64_t e, LabsPhase target) {
  if (state_phase(e) == target) return e;
  std::uint64_t seen = e;
  const std::uint64_t next = make_state(target, state_generation(e) + 1);
  return flags.labs_state.compare_exchange_strong(seen, next) ? next : seen;
}

bool engine_paused(const FocusTracker& t) {
  return t.ops.engine_paused && t.ops.engine_paused();
}

void reevaluate(FocusTracker& t, std::span<const std::string> excluded_apps,
                Clock::SteadyTime now) {
  t.recheck_at = now + kFocusRecheck;
  const auto foreground_class = p::class_name(t.foreground, kClassNameUnits);
  t.desktop_foreground =
      foreground_class && (*foreground_class == "Progman" || *foreground_class == "WorkerW");
  const auto focus_class = t.focus ? p::class_name(t.focus, kClassNameUnits) : std::nullopt;
  t.focus_is_edit = focus_class && is_edit_class(text::ascii_lower(*focus_class));
  if (!t.image_path && t.ops.image_path) t.image_path = t.ops.image_path(t.process);
  t.blocked_app = !t.image_path || is_excluded_app(excluded_apps, *t.image_path);
  if (!p::open_input_desktop()) t.blocked_app = true;
}

}  // namespace

FocusHooks::FocusHooks(FocusHooks&& o) noexcept : ids_(std::exchange(o.ids_, {})) {}

FocusHooks& FocusHooks::operator=(FocusHooks&& o) noexcept {
  if (this != &o) {
    reset();
    ids_ = std::exchange(o.ids_, {});
  }
  return *this;
}

bool FocusHooks::all_installed() const {
  return std::ranges::all_of(ids_, [](p::WinEventHook h) { return static_cast<bool>(h); });
}

void FocusHooks::reset() {
  for (p::WinEventHook& h : ids_) {
    if (h) (void)p::unhook_win_event(h);
    h = {};
  }
}

FocusTracker start_focus_tracker(FocusOps ops, Clock& clock, LabsFlags* flags) {
  FocusTracker t;
  t.ops = std::move(ops);
  t.clock = &clock;
  t.flags = flags != nullptr ? flags : &labs_flags();
  if (t.ops.start_probe) t.probe = t.ops.start_probe();
  std::array<p::WinEventHook, 3> ids{};
  for (std::size_t i = 0; i < kHookedEvents.size(); ++i) {
    auto hook = p::set_win_event_hook(kHookedEvents[i],
                                      [f = t.flags](p::WinEvent, p::Window) { f->bump_state(); });
    if (hook) {
      ids[i] = *hook;
    } else {
      log_line(hook.error().text());
    }
  }
  t.hooks = FocusHooks(ids);
  t.recheck_at = clock.steady_now();
  return t;
}

void poll_foreground(FocusTracker& t) {
  const ForegroundRead read = read_foreground();
  if (t.valid ? same_as_recorded(t, read) : !read.valid) return;
  t.valid = read.valid;
  t.foreground = read.foreground;
  t.focus = read.focus;
  t.thread = read.thread;
  t.process = read.process;
  t.image_path.reset();
  t.flags->bump_state();
  t.recheck_at = t.clock->steady_now();
}

bool focus_unchanged(const FocusTracker& t) {
  const ForegroundRead read = read_foreground();
  if (!read.valid) return !t.valid;
  return t.valid && same_as_recorded(t, read);
}

FocusDecision focus_verdict(FocusTracker& t, std::span<const std::string> excluded_apps,
                            bool events_pending) {
  LabsFlags& flags = *t.flags;
  std::uint64_t e = flags.labs_state.load();
  const bool held = flags.session_inactive.load() || engine_paused(t) || flags.labs_paused.load();
  if (!t.valid || !t.hooks.all_installed() || held) {
    return {Verdict::kHide,
            move_phase(flags, e, held ? LabsPhase::kBlocked : LabsPhase::kUndecided)};
  }

  const Clock::SteadyTime now = t.clock->steady_now();
  const bool cached_for_e = t.cached_undecided && t.cached_state == e;
  const bool reevaluated =
      now >= t.recheck_at || (state_phase(e) == LabsPhase::kUndecided && !cached_for_e);
  if (reevaluated) reevaluate(t, excluded_apps, now);

  if (t.blocked_app || (t.ops.is_fullscreen && t.ops.is_fullscreen(t.foreground))) {
    return {Verdict::kHide, move_phase(flags, e, LabsPhase::kBlocked)};
  }

  PasswordFocus password = PasswordFocus::kUndetermined;
  bool asked = false;
  if (t.focus_is_edit) {
    const auto style = p::window_style(t.focus);
    if (style) password = (*style & kEsPassword) != 0 ? PasswordFocus::kYes : PasswordFocus::kNo;
  } else if (t.desktop_foreground) {
    password = PasswordFocus::kNo;
  } else if (!t.focus) {
    password = PasswordFocus::kUndetermined;
  } else if (!reevaluated && !events_pending) {
    if (cached_for_e) return {Verdict::kUndecided, e};
    const bool current = flags.labs_state.load() == e;
    if (current && state_phase(e) == LabsPhase::kSecure) return {Verdict::kSecure, e};
    if (current && state_phase(e) == LabsPhase::kActive) return {Verdict::kActive, e};
    return {Verdict::kHide, e};
  } else if (t.probe) {
    asked = true;
    const FocusProbeReply reply = t.probe->ask(e, t.process);
    if (reply.token == e && flags.labs_state.load() == e) {
      const bool unchanged = focus_unchanged(t);
      if (unchanged) password = reply.password;
      if (unchanged && reply.focus_changed) e = flags.bump_state();
    }
  }

  // Without a query nothing waited since the poll read them; the labs loop
  // reads them again before it presents anything.
  if (asked && !focus_unchanged(t)) return {Verdict::kHide, flags.bump_state()};

  LabsPhase target = LabsPhase::kUndecided;
  if (flags.session_inactive.load() || engine_paused(t)) {
    target = LabsPhase::kBlocked;
  } else if (password == PasswordFocus::kNo) {
    target = LabsPhase::kActive;
  } else if (password == PasswordFocus::kYes) {
    target = LabsPhase::kSecure;
  }
  const std::uint64_t next =
      state_phase(e) == target ? e : make_state(target, state_generation(e) + 1);
  std::uint64_t seen = e;
  if (!flags.labs_state.compare_exchange_strong(seen, next)) return {Verdict::kHide, seen};
  t.cached_undecided = target == LabsPhase::kUndecided;
  switch (target) {
    case LabsPhase::kBlocked:
      return {Verdict::kHide, next};
    case LabsPhase::kUndecided:
      if (next != e) t.recheck_at = now;
      t.cached_state = next;
      return {Verdict::kUndecided, next};
    case LabsPhase::kActive:
      return {Verdict::kActive, next};
    case LabsPhase::kSecure:
      return {Verdict::kSecure, next};
  }
  return {Verdict::kHide, next};
}

void stop_focus_tracker(FocusTracker& t) {
  t.hooks.reset();
  t.probe.reset();
}

}  // namespace tw::labs::win
