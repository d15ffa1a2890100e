#include "platform/paint/paint.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/os/windows_text.h"
#include "platform/detail/dib_win32.h"
#include "platform/detail/handles_win32.h"

namespace tw::platform {
namespace {

bool ours(HWND hwnd) {
  DWORD pid = 0;
  return ::IsWindow(hwnd) && ::GetWindowThreadProcessId(hwnd, &pid) != 0 &&
         pid == ::GetCurrentProcessId();
}

}  // namespace

void invalidate(Window w, std::optional<RectI> area) {
  const HWND hwnd = detail::to_hwnd(w);
  if (!area) {
    (void)::InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  const RECT r{area->left, area->top, area->right, area->bottom};
  (void)::InvalidateRect(hwnd, &r, FALSE);
}

Result<void> paint_window(Window w, std::span<const std::uint32_t> pixels, std::int32_t width,
                          std::int32_t height) {
  const HWND hwnd = detail::to_hwnd(w);
  if (!ours(hwnd)) return fail(ErrorCode::kInvalidArgument, "The window handle is invalid.");
  PAINTSTRUCT ps{};
  const HDC dc = ::BeginPaint(hwnd, &ps);
  if (dc == nullptr) return fail(ErrorCode::kIo, "BeginPaint failed");
  struct End {
    HWND hwnd;
    PAINTSTRUCT* ps;
    ~End() { ::EndPaint(hwnd, ps); }
  } end{hwnd, &ps};
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return fail(ErrorCode::kInvalidArgument, "The pixels do not match their size.");
  }
  const LONG left = std::max<LONG>(ps.rcPaint.left, 0);
  const LONG top = std::max<LONG>(ps.rcPaint.top, 0);
  const LONG right = std::min<LONG>(ps.rcPaint.right, width);
  const LONG bottom = std::min<LONG>(ps.rcPaint.bottom, height);
  if (right <= left || bottom <= top) return {};
  // The part alone, so the image handed over is whole: the source origin of
  // a top-down image is read differently by the system's calls.
  const LONG part_w = right - left;
  const LONG part_h = bottom - top;
  std::vector<std::uint32_t> part(static_cast<std::size_t>(part_w) * part_h);
  for (LONG y = 0; y < part_h; ++y) {
    std::memcpy(part.data() + static_cast<std::size_t>(y) * part_w,
                pixels.data() + static_cast<std::size_t>(top + y) * width + left,
                static_cast<std::size_t>(part_w) * 4);
  }
  const BITMAPINFO info = detail::top_down_info(part_w, part_h);
  if (::SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(part_w), static_cast<DWORD>(part_h), 0,
                          0, 0, static_cast<UINT>(part_h), part.data(), &info,
                          DIB_RGB_COLORS) == 0) {
    return os::system_error(::GetLastError());
  }
  return {};
}

}  // namespace tw::platform
