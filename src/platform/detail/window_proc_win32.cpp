#include "platform/detail/window_proc_win32.h"

#include <utility>

#include "platform/detail/handles_win32.h"
#include "platform/detail/sender_win32.h"

namespace tw::platform::detail {
namespace {

thread_local std::uint32_t t_sender_pid = 0;

// A window's procedure, kept until the window is gone and no call of it is
// still running: a procedure that destroys its own window (a close handed
// to DefWindowProcW) gets its last messages nested inside its own call.
struct Slot {
  WindowProc proc;
  int running = 0;
  bool destroyed = false;
};

Slot* slot_of(HWND window) {
  return reinterpret_cast<Slot*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

LRESULT CALLBACK window_entry(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A request the bridge hands on names its own sender; all else is ours.
  const std::uint32_t sender = take_next_sender_pid().value_or(::GetCurrentProcessId());
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* proc = static_cast<WindowProc*>(create->lpCreateParams);
    auto* slot = new Slot{proc != nullptr ? std::move(*proc) : WindowProc{}};
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(slot));
  }
  Slot* slot = slot_of(window);
  LRESULT result = 0;
  if (slot == nullptr || !slot->proc) {
    result = ::DefWindowProcW(window, message, wparam, lparam);
  } else {
    ++slot->running;
    const std::uint32_t outer = std::exchange(t_sender_pid, sender);
    result = slot->proc(from_hwnd(window), message, static_cast<WParam>(wparam),
                        static_cast<LParam>(lparam));
    t_sender_pid = outer;
    --slot->running;
  }
  if (message == WM_NCDESTROY && slot != nullptr) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    slot->destroyed = true;
  }
  if (slot != nullptr && slot->destroyed && slot->running == 0) delete slot;
  return result;
}

std::uint32_t current_sender_pid() {
  return t_sender_pid;
}

}  // namespace tw::platform::detail
