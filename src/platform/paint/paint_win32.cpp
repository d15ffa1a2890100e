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

namespace {

bool fits(std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height) {
  return width >= 1 && height >= 1 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// BeginPaint … EndPaint around `draw(dc, paint rectangle)`, after the
// window and the buffer are checked; EndPaint runs on every way out, so
// the message does not come again.
template <typename Draw>
Result<void> with_paint(Window w, std::span<const std::uint32_t> pixels, std::int32_t width,
                        std::int32_t height, Draw&& draw) {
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
  if (!fits(pixels, width, height)) {
    return fail(ErrorCode::kInvalidArgument, "The pixels do not match their size.");
  }
  return draw(hwnd, dc, ps.rcPaint);
}

}  // namespace

Result<void> paint_window(Window w, std::span<const std::uint32_t> pixels, std::int32_t width,
                          std::int32_t height) {
  return with_paint(w, pixels, width, height, [&](HWND, HDC dc, const RECT& paint) -> Result<void> {
    const LONG left = std::max<LONG>(paint.left, 0);
    const LONG top = std::max<LONG>(paint.top, 0);
    const LONG right = std::min<LONG>(paint.right, width);
    const LONG bottom = std::min<LONG>(paint.bottom, height);
    if (right <= left || bottom <= top) return {};
    // The part alone, so the image handed over is whole: the source origin
    // of a top-down image is read differently by the system's calls.
    const LONG part_w = right - left;
    const LONG part_h = bottom - top;
    std::vector<std::uint32_t> part(static_cast<std::size_t>(part_w) * part_h);
    for (LONG y = 0; y < part_h; ++y) {
      std::memcpy(part.data() + static_cast<std::size_t>(y) * part_w,
                  pixels.data() + static_cast<std::size_t>(top + y) * width + left,
                  static_cast<std::size_t>(part_w) * 4);
    }
    const BITMAPINFO info = detail::top_down_info(part_w, part_h);
    if (::SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(part_w), static_cast<DWORD>(part_h),
                            0, 0, 0, static_cast<UINT>(part_h), part.data(), &info,
                            DIB_RGB_COLORS) == 0) {
      return os::system_error(::GetLastError());
    }
    return {};
  });
}

Result<void> paint_window_stretched(Window w, std::span<const std::uint32_t> pixels,
                                    std::int32_t width, std::int32_t height,
                                    std::optional<std::uint32_t> frame) {
  return with_paint(w, pixels, width, height, [&](HWND hwnd, HDC dc, const RECT&) -> Result<void> {
    RECT client{};
    if (!::GetClientRect(hwnd, &client)) return os::system_error(::GetLastError());
    if (client.right < 1 || client.bottom < 1) return {};
    (void)::SetStretchBltMode(dc, HALFTONE);
    (void)::SetBrushOrgEx(dc, 0, 0, nullptr);  // as HALFTONE asks
    const BITMAPINFO info = detail::top_down_info(width, height);
    if (::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, width, height, pixels.data(),
                        &info, DIB_RGB_COLORS, SRCCOPY) == 0) {
      return os::system_error(::GetLastError());
    }
    if (frame) {
      const HBRUSH brush =
          ::CreateSolidBrush(RGB((*frame >> 16) & 0xFF, (*frame >> 8) & 0xFF, *frame & 0xFF));
      if (brush == nullptr) return os::system_error(::GetLastError());
      (void)::FrameRect(dc, &client, brush);
      (void)::DeleteObject(brush);
    }
    return {};
  });
}

}  // namespace tw::platform
