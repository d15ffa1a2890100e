#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "core/os/windows_text.h"
#include "platform/detail/dib_win32.h"
#include "platform/detail/handles_win32.h"
#include "platform/layered/detail/surface_check.h"
#include "platform/layered/layered.h"

namespace tw::platform {
namespace {

// Marks a window with the surface made for it, so a handle the system hands
// out again after the window was destroyed never finds the old pixels.
constexpr wchar_t kSurfaceProp[] = L"Tracewhirl.LayeredSurface";

struct Surface {
  std::mutex mutex;  // presents of one window from two threads
  std::optional<detail::DibSurface> dib;
};

struct SurfaceStore {
  std::mutex mutex;
  std::map<HWND, std::shared_ptr<Surface>> surfaces;
};

SurfaceStore& surface_store() {
  static SurfaceStore store;
  return store;
}

bool marked_with(HWND hwnd, const Surface* surface) {
  return ::IsWindow(hwnd) && ::GetPropW(hwnd, kSurfaceProp) == surface;
}

// The window's surface, made on first use; surfaces of windows that are gone
// are dropped on the way.
std::shared_ptr<Surface> surface_of(HWND hwnd) {
  auto& store = surface_store();
  std::lock_guard lock(store.mutex);
  std::erase_if(store.surfaces,
                [&](const auto& entry) { return !marked_with(entry.first, entry.second.get()); });
  auto& slot = store.surfaces[hwnd];
  if (!slot) {
    slot = std::make_shared<Surface>();
    if (!::SetPropW(hwnd, kSurfaceProp, slot.get())) {
      store.surfaces.erase(hwnd);
      return nullptr;
    }
  }
  return slot;
}

void copy_rows(const LayeredPresent& present, const RectI& part, std::uint8_t* bits) {
  const std::size_t row = static_cast<std::size_t>(present.width) * 4;
  const std::size_t offset = static_cast<std::size_t>(part.left) * 4;
  const std::size_t bytes = static_cast<std::size_t>(part.width()) * 4;
  for (std::int32_t y = part.top; y < part.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * row + offset;
    std::memcpy(bits + at, present.bgra.data() + at, bytes);
  }
}

bool of_this_process(Window w) {
  DWORD pid = 0;
  return w && ::GetWindowThreadProcessId(detail::to_hwnd(w), &pid) != 0 &&
         pid == ::GetCurrentProcessId();
}

}  // namespace

Result<std::vector<std::uint32_t>> make_surface(std::int32_t width, std::int32_t height) {
  return detail::allocate_surface(width, height);
}

Result<void> update_layered(Window w, const LayeredPresent& present) {
  HWND hwnd = detail::to_hwnd(w);
  if (!of_this_process(w)) return fail(ErrorCode::kNotFound, "not a window of this process");
  if ((::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) {
    return fail(ErrorCode::kInvalidArgument, "the window is not layered");
  }
  const auto checked = detail::present_part(present);
  if (!checked) return std::unexpected(checked.error());
  RectI part = *checked;
  const RectI whole{0, 0, present.width, present.height};

  const auto surface = surface_of(hwnd);
  if (!surface) return os::system_error(::GetLastError());
  std::lock_guard lock(surface->mutex);
  const bool resized = !surface->dib || surface->dib->width() != present.width ||
                       surface->dib->height() != present.height;
  if (resized) {
    auto dib = detail::DibSurface::make(present.width, present.height);
    if (!dib) return std::unexpected(std::move(dib.error()));
    surface->dib = std::move(*dib);
    // A new surface is taken whole, whatever the caller marked.
    part = whole;
  }
  copy_rows(present, part, surface->dib->bits());

  POINT dst = detail::to_point(present.pos);
  SIZE size{present.width, present.height};
  POINT src{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  RECT dirty{part.left, part.top, part.right, part.bottom};
  UPDATELAYEREDWINDOWINFO info{};
  info.cbSize = sizeof(info);
  info.pptDst = &dst;
  info.psize = &size;
  info.hdcSrc = surface->dib->dc();
  info.pptSrc = &src;
  info.pblend = &blend;
  info.dwFlags = ULW_ALPHA;
  info.prcDirty = part == whole ? nullptr : &dirty;
  if (!::UpdateLayeredWindowIndirect(hwnd, &info)) return os::system_error(::GetLastError());
  if (!::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_SHOWNA);
  return {};
}

Result<void> set_layered_alpha(Window w, std::uint8_t alpha) {
  const HWND hwnd = detail::to_hwnd(w);
  if (!of_this_process(w)) return fail(ErrorCode::kNotFound, "not a window of this process");
  if ((::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) {
    return fail(ErrorCode::kInvalidArgument, "the window is not layered");
  }
  if (!::SetLayeredWindowAttributes(hwnd, 0, alpha, LWA_ALPHA)) {
    return os::system_error(::GetLastError());
  }
  return {};
}

std::optional<std::uint8_t> layered_alpha(Window w) {
  const HWND hwnd = detail::to_hwnd(w);
  if (!of_this_process(w)) return std::nullopt;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) || (flags & LWA_ALPHA) == 0) {
    return std::nullopt;
  }
  return alpha;
}

}  // namespace tw::platform
