#include "platform/message/message.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/detail/window_proc_win32.h"

namespace tw::platform {

using detail::to_hwnd;

namespace {

// The calling thread's outside handles that wake its message wait, in the
// order they were added (the system waits for at most 64 objects, one of
// them the queue itself).
thread_local std::vector<HANDLE> t_wake_handles;

Message to_message(const MSG& msg) {
  return Message{detail::from_hwnd(msg.hwnd),          msg.message,
                 static_cast<WParam>(msg.wParam),      static_cast<LParam>(msg.lParam),
                 static_cast<std::uint32_t>(msg.time), detail::from_point(msg.pt)};
}

HANDLE to_handle(int descriptor) {
  // Kernel handles carry 32 significant bits; the value is sign-extended.
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor));
}

// The first outside handle that is signalled now.
std::optional<HANDLE> signalled_handle() {
  if (t_wake_handles.empty()) return std::nullopt;
  const DWORD r = ::WaitForMultipleObjects(static_cast<DWORD>(t_wake_handles.size()),
                                           t_wake_handles.data(), FALSE, 0);
  if (r >= WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + t_wake_handles.size()) {
    return t_wake_handles[r - WAIT_OBJECT_0];
  }
  // An abandoned mutex is signalled too; the caller's drain finds out.
  if (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + t_wake_handles.size()) {
    return t_wake_handles[r - WAIT_ABANDONED_0];
  }
  return std::nullopt;
}

// The next message, after the posted ones an outside handle that is
// signalled; false when nothing is there and `wait` is false. Sent messages
// and hook calls run inside PeekMessageW and GetMessageW.
bool next_message(Message& out, bool wait) {
  MSG msg{};
  if (t_wake_handles.empty()) {
    if (!wait) {
      if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
      out = to_message(msg);
      return true;
    }
    // -1 only for bad arguments, which these are not; it ends the loop.
    if (::GetMessageW(&msg, nullptr, 0, 0) == -1) msg.message = WM_QUIT;
    out = to_message(msg);
    return true;
  }
  for (;;) {
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      out = to_message(msg);
      return true;
    }
    if (const auto h = signalled_handle()) {
      POINT pt{};
      (void)::GetCursorPos(&pt);
      out = Message{Window{},
                    kWmDescriptorReady,
                    reinterpret_cast<WParam>(*h),
                    0,
                    static_cast<std::uint32_t>(::GetTickCount()),
                    detail::from_point(pt)};
      return true;
    }
    if (!wait) return false;
    const DWORD r = ::MsgWaitForMultipleObjectsEx(static_cast<DWORD>(t_wake_handles.size()),
                                                  t_wake_handles.data(), INFINITE, QS_ALLINPUT,
                                                  MWMO_INPUTAVAILABLE);
    if (r == WAIT_FAILED) {
      // A handle closed before it was removed would fail every wait: drop it.
      std::erase_if(t_wake_handles,
                    [](HANDLE h) { return ::WaitForSingleObject(h, 0) == WAIT_FAILED; });
    }
  }
}

}  // namespace

std::uint32_t current_thread_id() {
  return ::GetCurrentThreadId();
}

bool get_message(Message& out) {
  return next_message(out, true) && out.message != kWmQuit;
}

Result<void> add_wake_descriptor(int fd) {
  if (fd <= 0) return fail(ErrorCode::kInvalidArgument, "not a handle");
  const HANDLE h = to_handle(fd);
  if (std::ranges::find(t_wake_handles, h) != t_wake_handles.end()) return {};
  if (t_wake_handles.size() + 1 >= MAXIMUM_WAIT_OBJECTS) {
    return fail(ErrorCode::kInvalidArgument, "too many wake handles on this thread");
  }
  t_wake_handles.push_back(h);
  return {};
}

void remove_wake_descriptor(int fd) {
  std::erase(t_wake_handles, to_handle(fd));
}

bool peek_message(Message& out) {
  return next_message(out, false);
}

bool wait_message(std::uint32_t timeout_ms) {
  const DWORD r =
      ::MsgWaitForMultipleObjectsEx(static_cast<DWORD>(t_wake_handles.size()),
                                    t_wake_handles.empty() ? nullptr : t_wake_handles.data(),
                                    timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  return r != WAIT_TIMEOUT && r != WAIT_FAILED;
}

namespace {

MSG to_msg(const Message& m) {
  MSG msg{};
  msg.hwnd = to_hwnd(m.window);
  msg.message = m.message;
  msg.wParam = static_cast<WPARAM>(m.wparam);
  msg.lParam = static_cast<LPARAM>(m.lparam);
  msg.time = m.time;
  msg.pt = detail::to_point(m.pt);
  return msg;
}

}  // namespace

bool translate_message(const Message& m) {
  const MSG msg = to_msg(m);
  // TranslateMessage answers true for every key message; only a key-down
  // that queued a character counts here.
  if (m.message != WM_KEYDOWN) return false;
  if (::TranslateMessage(&msg) == 0) return false;
  MSG next{};
  return ::PeekMessageW(&next, msg.hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) != 0;
}

LResult dispatch_message(const Message& m) {
  const MSG msg = to_msg(m);
  return ::DispatchMessageW(&msg);
}

std::uint32_t message_sender_pid() {
  return detail::current_sender_pid();
}

Result<void> post_message(Window w, std::uint32_t message, WParam wparam, LParam lparam) {
  if (!::PostMessageW(to_hwnd(w), message, wparam, lparam)) {
    const DWORD error = ::GetLastError();
    return std::unexpected(detail::system_failure(
        error == ERROR_INVALID_WINDOW_HANDLE ? ErrorCode::kNotFound : ErrorCode::kIo, error));
  }
  return {};
}

Result<void> post_thread_message(std::uint32_t tid, std::uint32_t message, WParam wparam,
                                 LParam lparam) {
  if (!::PostThreadMessageW(tid, message, wparam, lparam)) {
    const DWORD error = ::GetLastError();
    return std::unexpected(detail::system_failure(
        // An unknown thread is reported as a bad parameter.
        error == ERROR_INVALID_THREAD_ID || error == ERROR_INVALID_PARAMETER ? ErrorCode::kNotFound
                                                                             : ErrorCode::kIo,
        error));
  }
  return {};
}

void post_quit_message(int code) {
  ::PostQuitMessage(code);
}

LResult send_message(Window w, std::uint32_t message, WParam wparam, LParam lparam) {
  return ::SendMessageW(to_hwnd(w), message, wparam, lparam);
}

Result<LResult> send_message_timeout(Window w, std::uint32_t message, WParam wparam, LParam lparam,
                                     SendTimeout how) {
  DWORD_PTR result = 0;
  const UINT flags = SMTO_NORMAL | (how.abort_if_hung ? SMTO_ABORTIFHUNG : 0u);
  ::SetLastError(ERROR_SUCCESS);
  if (::SendMessageTimeoutW(to_hwnd(w), message, wparam, lparam, flags, how.timeout_ms, &result) ==
      0) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_INVALID_WINDOW_HANDLE) {
      return std::unexpected(detail::system_failure(ErrorCode::kNotFound, error));
    }
    // A hung owner fails at once with no error of its own.
    return std::unexpected(
        detail::system_failure(ErrorCode::kIo, error == ERROR_SUCCESS ? ERROR_TIMEOUT : error));
  }
  return static_cast<LResult>(result);
}

Result<std::uintptr_t> set_timer(Window w, std::uintptr_t id, std::uint32_t interval_ms) {
  const UINT_PTR made = ::SetTimer(to_hwnd(w), id, interval_ms, nullptr);
  if (made == 0) return detail::fail_last(ErrorCode::kInvalidArgument);
  return id;
}

bool kill_timer(Window w, std::uintptr_t id) {
  return ::KillTimer(to_hwnd(w), id) != 0;
}

std::uint32_t tick_count() {
  return static_cast<std::uint32_t>(::GetTickCount());
}

std::uint32_t message_time() {
  return static_cast<std::uint32_t>(::GetMessageTime());
}

}  // namespace tw::platform
