#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/input/win_event.h"

namespace tw::platform {

namespace {

// The system hands the callback its hook handle, so one entry point serves
// every hook: the handle finds the procedure.
struct WinEventTable {
  std::mutex mutex;
  std::map<HWINEVENTHOOK, std::shared_ptr<const WinEventProc>> procs;
};

WinEventTable& win_event_table() {
  static WinEventTable table;
  return table;
}

void CALLBACK win_event_entry(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG /*object*/,
                              LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) {
  std::shared_ptr<const WinEventProc> proc;
  {
    auto& table = win_event_table();
    std::lock_guard lock(table.mutex);
    const auto it = table.procs.find(hook);
    if (it == table.procs.end()) return;
    proc = it->second;
  }
  (*proc)(static_cast<WinEvent>(event), detail::from_hwnd(hwnd));
}

}  // namespace

Result<WinEventHook> set_win_event_hook(WinEvent event, WinEventProc proc) {
  if (!proc) return fail(ErrorCode::kInvalidArgument, "no WinEvent procedure");
  const auto code = static_cast<DWORD>(event);
  auto& table = win_event_table();
  // Under the lock: an event can come only while this thread pumps, but the
  // handle must be in the table before any does.
  std::lock_guard lock(table.mutex);
  HWINEVENTHOOK hook = ::SetWinEventHook(code, code, nullptr, &win_event_entry, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (hook == nullptr) return detail::fail_last(ErrorCode::kIo);
  table.procs.emplace(hook, std::make_shared<const WinEventProc>(std::move(proc)));
  return WinEventHook{reinterpret_cast<std::uintptr_t>(hook)};
}

bool unhook_win_event(WinEventHook hook) {
  if (!hook) return false;
  auto* handle = reinterpret_cast<HWINEVENTHOOK>(static_cast<std::uintptr_t>(hook.id));
  auto& table = win_event_table();
  {
    std::lock_guard lock(table.mutex);
    if (table.procs.erase(handle) == 0) return false;
  }
  return ::UnhookWinEvent(handle) != 0;
}

Result<void> open_input_desktop() {
  HDESK desk = ::OpenInputDesktop(0, FALSE, DESKTOP_SWITCHDESKTOP);
  if (desk == nullptr) return detail::fail_last(ErrorCode::kIo);
  ::CloseDesktop(desk);
  return {};
}

}  // namespace tw::platform
