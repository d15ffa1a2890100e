#include "platform/window/window.h"

#include <windows.h>

#include <dwmapi.h>

#include <vector>

#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/detail/window_proc_win32.h"

namespace tw::platform {

using detail::from_hwnd;
using detail::from_wide;
using detail::to_hwnd;
using detail::to_wide;

namespace {

// Registers our class of that name once per process; a class some thread
// registered already is ours too.
Result<void> register_class(const std::wstring& name, std::uint32_t style) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = detail::window_entry;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name.c_str();
  if (::RegisterClassExW(&wc) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return detail::fail_last(ErrorCode::kIo);
  }
  return {};
}

// A text of the window read by `get(window, buffer, size)`, which returns the
// units it copied: one more unit than asked for is read, so a cut pair is
// seen and dropped.
template <typename Get>
std::optional<std::string> read_text(Window w, std::size_t max_units, Get get) {
  const HWND h = to_hwnd(w);
  if (!::IsWindow(h)) return std::nullopt;
  std::wstring buffer(max_units + 2, L'\0');
  const int n = get(h, buffer.data(), static_cast<int>(buffer.size()));
  if (n <= 0) {
    // Empty, or the window went away meanwhile.
    if (!::IsWindow(h)) return std::nullopt;
    return std::string{};
  }
  buffer.resize(static_cast<std::size_t>(n));
  return from_wide(buffer, max_units);
}

std::optional<std::uint32_t> window_long(Window w, int index) {
  ::SetLastError(ERROR_SUCCESS);
  const LONG value = ::GetWindowLongW(to_hwnd(w), index);
  if (value == 0 && ::GetLastError() != ERROR_SUCCESS) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

Result<Window> create_window(WindowParams params) {
  const std::wstring class_name = to_wide(params.class_name);
  if (auto registered = register_class(class_name, params.class_style); !registered) {
    return std::unexpected(std::move(registered.error()));
  }
  const std::wstring title = to_wide(params.title);
  std::uint32_t style = params.style;
  if (params.visible) style |= WS_VISIBLE;
  // Moved into the window's slot by its first message.
  WindowProc proc = std::move(params.proc);
  ::SetLastError(ERROR_SUCCESS);
  const HWND h =
      ::CreateWindowExW(params.ex_style, class_name.c_str(), title.c_str(), style, params.rect.left,
                        params.rect.top, params.rect.width(), params.rect.height(),
                        to_hwnd(params.owner), nullptr, ::GetModuleHandleW(nullptr), &proc);
  if (h == nullptr) {
    // A refusal by the procedure leaves no error of the system's.
    if (::GetLastError() == ERROR_SUCCESS) {
      return fail(ErrorCode::kIo, "the window procedure refused the window");
    }
    return detail::fail_last(ErrorCode::kIo);
  }
  return from_hwnd(h);
}

bool destroy_window(Window w) {
  return ::DestroyWindow(to_hwnd(w)) != 0;
}

LResult default_window_proc(Window w, std::uint32_t message, WParam wparam, LParam lparam) {
  return ::DefWindowProcW(to_hwnd(w), message, wparam, lparam);
}

bool raise_window(Window w) {
  const HWND h = to_hwnd(w);
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(h, &pid) == 0 || pid != ::GetCurrentProcessId()) return false;
  if (::GetAncestor(h, GA_PARENT) != ::GetDesktopWindow()) return false;
  return ::SetWindowPos(h, HWND_TOP, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != 0;
}

bool set_window_ex_style(Window w, std::uint32_t ex_style) {
  const HWND h = to_hwnd(w);
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(h, &pid) == 0 || pid != ::GetCurrentProcessId()) return false;
  ::SetLastError(ERROR_SUCCESS);
  if (::SetWindowLongPtrW(h, GWL_EXSTYLE, static_cast<LONG_PTR>(ex_style)) == 0 &&
      ::GetLastError() != ERROR_SUCCESS) {
    return false;
  }
  // The frame is recomputed so the new style takes effect at once.
  (void)::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return true;
}

std::optional<std::uint32_t> class_style(Window w) {
  if (!::IsWindow(to_hwnd(w))) return std::nullopt;
  return static_cast<std::uint32_t>(::GetClassLongPtrW(to_hwnd(w), GCL_STYLE));
}

bool is_window(Window w) {
  return ::IsWindow(to_hwnd(w)) != 0;
}

bool is_window_visible(Window w) {
  return ::IsWindowVisible(to_hwnd(w)) != 0;
}

void show_window(Window w, bool visible) {
  // Never takes the activation: overlays show over the window in use.
  (void)::ShowWindow(to_hwnd(w), visible ? SW_SHOWNA : SW_HIDE);
}

std::optional<std::string> class_name(Window w, std::size_t max_units) {
  return read_text(w, max_units, ::GetClassNameW);
}

std::optional<std::string> window_text(Window w, std::size_t max_units) {
  return read_text(w, max_units, ::GetWindowTextW);
}

std::optional<RectI> window_rect(Window w) {
  RECT r{};
  if (!::GetWindowRect(to_hwnd(w), &r)) return std::nullopt;
  return detail::from_rect(r);
}

std::optional<RectI> extended_frame_bounds(Window w) {
  RECT r{};
  if (FAILED(::DwmGetWindowAttribute(to_hwnd(w), DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r))) {
    return std::nullopt;
  }
  return detail::from_rect(r);
}

bool is_cloaked(Window w) {
  DWORD cloaked = 0;
  if (FAILED(::DwmGetWindowAttribute(to_hwnd(w), DWMWA_CLOAKED, &cloaked, sizeof cloaked))) {
    return false;
  }
  return cloaked != 0;
}

std::optional<std::uint32_t> window_style(Window w) {
  return window_long(w, GWL_STYLE);
}

std::optional<std::uint32_t> window_ex_style(Window w) {
  return window_long(w, GWL_EXSTYLE);
}

Window window_owner(Window w) {
  return from_hwnd(::GetWindow(to_hwnd(w), GW_OWNER));
}

std::optional<ThreadProcess> window_thread_process(Window w) {
  DWORD pid = 0;
  const DWORD tid = ::GetWindowThreadProcessId(to_hwnd(w), &pid);
  if (tid == 0) return std::nullopt;
  return ThreadProcess{tid, pid};
}

Window window_from_point(PointI p) {
  return from_hwnd(::WindowFromPoint(detail::to_point(p)));
}

Window root_window(Window w) {
  return from_hwnd(::GetAncestor(to_hwnd(w), GA_ROOT));
}

std::vector<Window> top_level_windows() {
  std::vector<Window> out;
  (void)::EnumWindows(
      [](HWND h, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<Window>*>(list)->push_back(from_hwnd(h));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

Window desktop_window() {
  return from_hwnd(::GetDesktopWindow());
}

Window shell_window() {
  return from_hwnd(::GetShellWindow());
}

Window foreground_window() {
  return from_hwnd(::GetForegroundWindow());
}

bool set_foreground_window(Window w) {
  return ::SetForegroundWindow(to_hwnd(w)) != 0;
}

bool force_foreground(Window w) {
  const HWND h = to_hwnd(w);
  if (!::IsWindow(h)) return false;
  const DWORD self = ::GetCurrentThreadId();
  const DWORD other = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
  // Joined, the foreground thread's input state is ours, so the system lets
  // this thread take the foreground.
  const bool attached = other != 0 && other != self && ::AttachThreadInput(self, other, TRUE) != 0;
  ::BringWindowToTop(h);
  ::SetForegroundWindow(h);
  ::SetFocus(h);
  if (attached) ::AttachThreadInput(self, other, FALSE);
  return ::GetForegroundWindow() == h;
}

bool set_window_feedback(Window w, std::uint32_t feedback_type, bool enabled) {
  // From Windows 8 on; looked up at run time.
  using SetWindowFeedbackSettingFn = BOOL(WINAPI*)(HWND, FEEDBACK_TYPE, DWORD, UINT32, const void*);
  static const auto fn = [] {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 == nullptr ? SetWindowFeedbackSettingFn{}
                             : reinterpret_cast<SetWindowFeedbackSettingFn>(reinterpret_cast<void*>(
                                   ::GetProcAddress(user32, "SetWindowFeedbackSetting")));
  }();
  if (fn == nullptr) return false;
  const BOOL value = enabled ? TRUE : FALSE;
  return fn(to_hwnd(w), static_cast<FEEDBACK_TYPE>(feedback_type), 0, sizeof value, &value) !=
         FALSE;
}

bool set_window_prop(Window w, std::string_view name, LParam value) {
  return ::SetPropW(to_hwnd(w), to_wide(name).c_str(), reinterpret_cast<HANDLE>(value)) != 0;
}

std::optional<LParam> window_prop(Window w, std::string_view name) {
  // The system keeps no difference between a property of 0 and none.
  const HANDLE value = ::GetPropW(to_hwnd(w), to_wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return reinterpret_cast<LParam>(value);
}

}  // namespace tw::platform
