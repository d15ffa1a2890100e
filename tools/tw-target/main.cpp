// tw-target: a window for the desktop tests to aim gestures at. It shows one
// top-level window titled by its first argument, brings it to the front, and
// appends one JSON line per key, character and mouse button message it gets
// to the file named by its second argument. Its other forms post a
// WM_COMMAND to another program's window, tell whether a window of a class
// is shown, or send a request through the message bridge as another program
// would (tools/README.md).
#include "platform/bridge/bridge.h"

// Last: its near and far macros would break the platform's headers.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HANDLE g_log = INVALID_HANDLE_VALUE;
bool g_ready = false;
POINT g_cursor{-1, -1};
constexpr UINT_PTR kFrontTimer = 1;
constexpr UINT_PTR kCursorTimer = 2;

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

// A JSON string of `text`, which holds no control characters but maybe quotes.
std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// One whole line per write, so a reader never sees half of one.
void write_line(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  ::WriteFile(g_log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Microseconds since 1970 by the system clock, which Wine takes from the
// host's: the measuring script compares it with times taken on the host.
std::string now_us() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr std::uint64_t kEpochTicks = 116444736000000000ULL;  // 1601 to 1970, in 100 ns
  return std::to_string((ticks - kEpochTicks) / 10);
}

std::string extra_info() {
  char hex[24];
  std::snprintf(
      hex, sizeof hex, "0x%016llx",
      static_cast<unsigned long long>(static_cast<std::uintptr_t>(::GetMessageExtraInfo())));
  return hex;
}

const char* name_of(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_SYSKEYDOWN:
      return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
      return "WM_SYSKEYUP";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN:
      return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
      return "WM_RBUTTONUP";
    case WM_MBUTTONDOWN:
      return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
      return "WM_MBUTTONUP";
    default:
      return nullptr;
  }
}

void log_message(UINT message, WPARAM wparam, LPARAM lparam) {
  const char* name = name_of(message);
  if (name == nullptr) return;
  std::string line = std::string("{\"msg\":\"") + name + "\"";
  if (message == WM_CHAR) {
    const std::wstring unit(1, static_cast<wchar_t>(wparam));
    line += ",\"char\":" + json_string(utf8(unit)) + ",\"code\":" + std::to_string(wparam);
  } else if (message >= WM_KEYFIRST && message <= WM_KEYLAST) {
    line += ",\"vk\":" + std::to_string(wparam);
  } else {
    // Client coordinates, signed; `keys` holds the MK_ flags of the buttons
    // the system thinks are down.
    line += ",\"keys\":" + std::to_string(wparam) +
            ",\"x\":" + std::to_string(static_cast<short>(LOWORD(lparam))) +
            ",\"y\":" + std::to_string(static_cast<short>(HIWORD(lparam)));
  }
  write_line(line + ",\"extra\":\"" + extra_info() + "\",\"t\":" + now_us() + "}");
}

// The cursor as the system has it, when it moved: once it is at a point, the
// hooks have that move, however many X events came after it.
void report_cursor() {
  POINT at{};
  if (!::GetCursorPos(&at) || (at.x == g_cursor.x && at.y == g_cursor.y)) return;
  g_cursor = at;
  write_line("{\"msg\":\"cursor\",\"x\":" + std::to_string(at.x) +
             ",\"y\":" + std::to_string(at.y) + "}");
}

// Once the window is in front: its place on the screen and this process.
void report_ready(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  write_line("{\"msg\":\"ready\",\"pid\":" + std::to_string(::GetCurrentProcessId()) +
             ",\"rect\":[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + "]}");
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  log_message(message, wparam, lparam);
  switch (message) {
    case WM_TIMER:
      if (wparam == kCursorTimer) report_cursor();
      if (wparam == kFrontTimer && !g_ready) {
        if (::GetForegroundWindow() == window) {
          g_ready = true;
          ::KillTimer(window, kFrontTimer);
          report_ready(window);
        } else {
          ::SetForegroundWindow(window);
        }
      }
      return 0;
    // No menu of its own: the right button's messages are what is tested.
    case WM_CONTEXTMENU:
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

// The command `id` to the top-level window of class `window_class`, as its
// menu would send it; 1 when there is no such window.
int post_command(const wchar_t* window_class, const wchar_t* id) {
  HWND window = ::FindWindowW(window_class, nullptr);
  if (window == nullptr) return 1;
  const WPARAM command = std::wcstoul(id, nullptr, 10);
  return ::PostMessageW(window, WM_COMMAND, command, 0) ? 0 : 1;
}

// 0 when a visible top-level window of `window_class` exists, else 1.
int has_window(const wchar_t* window_class) {
  for (HWND w = nullptr; (w = ::FindWindowExW(nullptr, w, window_class, nullptr)) != nullptr;) {
    if (::IsWindowVisible(w)) return 0;
  }
  return 1;
}

// Sends `message` with `wparam` and `lparam` through the bridge to the
// window of `window_class`, as the settings program sends its requests;
// prints the procedure's result. 1 when it did not arrive.
int send_request(const wchar_t* window_class, const wchar_t* message, const wchar_t* wparam,
                 const wchar_t* lparam) {
  namespace bridge = tw::platform::bridge;
  const std::string cls = utf8(window_class);
  auto found = bridge::find_window({}, cls);
  if (!found || !*found) return 1;
  auto result =
      bridge::send_timeout(**found, static_cast<std::uint32_t>(std::wcstoul(message, nullptr, 0)),
                           std::wcstoull(wparam, nullptr, 0), std::wcstoll(lparam, nullptr, 0),
                           {.timeout_ms = 2000, .abort_if_hung = true});
  if (!result) return 1;
  std::printf("%lld\n", static_cast<long long>(*result));
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv != nullptr && argc == 4 && std::wstring(argv[1]) == L"--post-command") {
    return post_command(argv[2], argv[3]);
  }
  if (argv != nullptr && argc == 3 && std::wstring(argv[1]) == L"--has-window") {
    return has_window(argv[2]);
  }
  if (argv != nullptr && argc == 6 && std::wstring(argv[1]) == L"--send-request") {
    return send_request(argv[2], argv[3], argv[4], argv[5]);
  }
  if (argv == nullptr || argc != 3) return 2;
  g_log = ::CreateFileW(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (g_log == INVALID_HANDLE_VALUE) return 1;

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = instance;
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = L"TwTarget";
  if (::RegisterClassW(&window_class) == 0) return 1;
  HWND window = ::CreateWindowExW(0, L"TwTarget", argv[1], WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200,
                                  150, 800, 500, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  ::SetForegroundWindow(window);
  ::SetTimer(window, kFrontTimer, 50, nullptr);
  ::SetTimer(window, kCursorTimer, 10, nullptr);

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  ::CloseHandle(g_log);
  return 0;
}
