#include <windows.h>

#include <dwmapi.h>

#include "core/os/windows_text.h"
#include "platform/detail/dib_win32.h"
#include "platform/detail/handles_win32.h"
#include "platform/screen/screen.h"

namespace tw::platform {

Result<std::vector<std::uint8_t>> capture_screen(RectI area) {
  if (area.width() < 1 || area.height() < 1) {
    return fail(ErrorCode::kInvalidArgument, "the capture area is empty");
  }
  auto dib = detail::DibSurface::make(area.width(), area.height());
  if (!dib) return std::unexpected(std::move(dib.error()));
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return os::system_error(::GetLastError());
  // CAPTUREBLT: layered windows too, as a screen capture shows them.
  const BOOL copied = ::BitBlt(dib->dc(), 0, 0, area.width(), area.height(), screen, area.left,
                               area.top, SRCCOPY | CAPTUREBLT);
  const DWORD error = ::GetLastError();
  ::ReleaseDC(nullptr, screen);
  if (!copied) return os::system_error(error);
  ::GdiFlush();
  const std::size_t bytes =
      static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()) * 4;
  std::vector<std::uint8_t> out(dib->bits(), dib->bits() + bytes);
  // The screen is opaque; its alpha bytes are whatever the driver left.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

Result<void> set_capture_excluded(Window w, bool excluded) {
  // WDA_EXCLUDEFROMCAPTURE (Windows 10 2004); older systems refuse it.
  constexpr DWORD kExcludeFromCapture = 0x11;
  if (!::SetWindowDisplayAffinity(detail::to_hwnd(w),
                                  excluded ? kExcludeFromCapture : WDA_NONE)) {
    return os::system_error(::GetLastError());
  }
  return {};
}

void dwm_flush() {
  (void)::DwmFlush();
}

}  // namespace tw::platform
