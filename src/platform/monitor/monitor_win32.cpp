/*
 * Answers monitor queries through the Win32 display calls, converting handles and rectangles at
 * the boundary with the detail helpers. Nothing is cached except the GetDpiForMonitor lookup, so
 * each query reflects the system's current layout. A monitor's DPI comes from that function when
 * it is available and succeeds, otherwise from the desktop's device context.
 */
#include <windows.h>

#include <string_view>

#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/monitor/monitor.h"
#include "platform/text/utf16.h"

namespace tw::platform {
namespace {

using detail::from_hmonitor;
using detail::to_hmonitor;

// GetDpiForMonitor with MDT_EFFECTIVE_DPI; shcore has it from Windows 8.1 on,
// so it is looked up once at run time.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;

// The static is initialised once, even with several threads calling. The library is never freed,
// which keeps the pointer valid; null means the library or the function is missing.
GetDpiForMonitorFn dpi_for_monitor() {
  static const GetDpiForMonitorFn fn = [] {
    HMODULE shcore = ::LoadLibraryW(L"shcore.dll");
    if (shcore == nullptr) return GetDpiForMonitorFn{};
    return reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")));
  }();
  return fn;
}

// The DPI of the whole desktop, for systems without per-monitor DPI.
std::uint32_t system_dpi() {
  // A null window asks for the device context of the whole screen, which has to be given back
  // after the reading.
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return 96;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<std::uint32_t>(dpi) : 96;
}

// The LPARAM carries the address of the caller's vector. Returning TRUE keeps the enumeration
// going; FALSE would stop it.
BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM out) {
  reinterpret_cast<std::vector<Monitor>*>(out)->push_back(from_hmonitor(monitor));
  return TRUE;
}

}  // namespace

Result<std::vector<Monitor>> enumerate_monitors() {
  std::vector<Monitor> out;
  // The callback runs before this call returns, so passing the address of a local is fine.
  if (!::EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&out))) {
    return detail::fail_last(ErrorCode::kIo);
  }
  return out;
}

std::vector<Monitor> monitors() {
  return enumerate_monitors().value_or(std::vector<Monitor>{});
}

std::optional<DpiContext> set_thread_dpi_context(DpiContext context) {
  const DPI_AWARENESS_CONTEXT previous =
      ::SetThreadDpiAwarenessContext(reinterpret_cast<DPI_AWARENESS_CONTEXT>(context.value));
  if (previous == nullptr) return std::nullopt;
  return DpiContext{reinterpret_cast<std::intptr_t>(previous)};
}

std::optional<MonitorInfo> monitor_info(Monitor m) {
  if (!m) return std::nullopt;
  HMONITOR monitor = to_hmonitor(m);
  MONITORINFOEXW mi{};
  // The size tells the system that this is the extended structure, the one with room for szDevice.
  mi.cbSize = sizeof(mi);
  if (!::GetMonitorInfoW(monitor, &mi)) return std::nullopt;
  std::uint32_t dpi = 0;
  if (auto fn = dpi_for_monitor()) {
    UINT x = 0;
    UINT y = 0;
    if (SUCCEEDED(fn(monitor, kEffectiveDpi, &x, &y)) && x > 0) dpi = x;
  }
  // Still 0 when the function is missing, failed or reported 0.
  if (dpi == 0) dpi = system_dpi();
  // The count is bounded by the array, so a name that fills it without a terminator is not read
  // past its end.
  const std::u16string_view device(reinterpret_cast<const char16_t*>(mi.szDevice),
                                   ::wcsnlen(mi.szDevice, CCHDEVICENAME));
  return MonitorInfo{detail::from_rect(mi.rcMonitor), detail::from_rect(mi.rcWork), dpi,
                     (mi.dwFlags & MONITORINFOF_PRIMARY) != 0, to_utf8(device)};
}

Monitor monitor_from_point(PointI p) {
  return from_hmonitor(::MonitorFromPoint(detail::to_point(p), MONITOR_DEFAULTTONEAREST));
}

Monitor monitor_from_window(Window w) {
  return from_hmonitor(::MonitorFromWindow(detail::to_hwnd(w), MONITOR_DEFAULTTONEAREST));
}

RectI virtual_screen() {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  // The system gives a width and height, so they are added to the origin: left -1920 and width
  // 3840 make right 1920.
  return RectI{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
               top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace tw::platform
