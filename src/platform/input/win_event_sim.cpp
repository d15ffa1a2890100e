#include "platform/input/win_event.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/detail/state.h"

namespace tw::platform {

namespace detail {

void raise_win_event(State& s, WinEvent event, Window w) {
  if (const WindowRec* rec = find_window(s, w); rec != nullptr && rec->pid == s.own_pid) return;
  bool queued = false;
  for (const auto& hook : s.win_event_hooks) {
    if (hook->removed || hook->event != event) continue;
    Queue* q = queue_of(s, hook->thread);
    if (q == nullptr) continue;
    q->jobs.push_back([hook, event, w] {
      if (!hook->removed) hook->proc(event, w);
    });
    queued = true;
  }
  if (queued) s.bump();
}

}  // namespace detail

Result<WinEventHook> set_win_event_hook(WinEvent event, WinEventProc proc) {
  if (!proc) return fail(ErrorCode::kInvalidArgument, "no WinEvent procedure");
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSetWinEventHook)) return std::unexpected(*e);
  (void)detail::own_queue(s);  // the callbacks run in this thread's pump
  auto rec = std::make_shared<detail::WinEventHookRec>();
  rec->id = s.next_win_event_hook++;
  rec->event = event;
  rec->proc = std::move(proc);
  rec->thread = std::this_thread::get_id();
  s.win_event_hooks.push_back(rec);
  return WinEventHook{rec->id};
}

bool unhook_win_event(WinEventHook hook) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto it =
      std::ranges::find_if(s.win_event_hooks, [&](const auto& rec) { return rec->id == hook.id; });
  if (!hook || it == s.win_event_hooks.end()) return false;
  (*it)->removed = true;
  s.win_event_hooks.erase(it);
  return true;
}

Result<void> open_input_desktop() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  ++s.logs.input_desktop_opens;
  if (auto e = detail::take_failure(s, sim::Api::kOpenInputDesktop)) return std::unexpected(*e);
  if (s.secure_desktop) return fail(ErrorCode::kIo, "OpenInputDesktop: access denied");
  return {};
}

}  // namespace tw::platform
