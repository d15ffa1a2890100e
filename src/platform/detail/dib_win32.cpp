#include "platform/detail/dib_win32.h"

#include <utility>

#include "core/os/windows_text.h"

namespace tw::platform::detail {

BITMAPINFO top_down_info(std::int32_t width, std::int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

Result<DibSurface> DibSurface::make(std::int32_t width, std::int32_t height) {
  DibSurface out;
  out.dc_ = ::CreateCompatibleDC(nullptr);
  if (out.dc_ == nullptr) return os::system_error(::GetLastError());
  BITMAPINFO info = top_down_info(width, height);
  void* bits = nullptr;
  out.bitmap_ = ::CreateDIBSection(out.dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (out.bitmap_ == nullptr) {
    const DWORD error = ::GetLastError();
    return os::system_error(error != 0 ? error : ERROR_NOT_ENOUGH_MEMORY);
  }
  out.old_ = ::SelectObject(out.dc_, out.bitmap_);
  out.bits_ = static_cast<std::uint8_t*>(bits);
  out.width_ = width;
  out.height_ = height;
  return out;
}

DibSurface::DibSurface(DibSurface&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      old_(std::exchange(other.old_, nullptr)),
      bits_(std::exchange(other.bits_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

DibSurface& DibSurface::operator=(DibSurface&& other) noexcept {
  if (this != &other) {
    release();
    dc_ = std::exchange(other.dc_, nullptr);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    old_ = std::exchange(other.old_, nullptr);
    bits_ = std::exchange(other.bits_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

DibSurface::~DibSurface() {
  release();
}

void DibSurface::release() {
  if (dc_ != nullptr && old_ != nullptr) ::SelectObject(dc_, old_);
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  if (dc_ != nullptr) ::DeleteDC(dc_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  old_ = nullptr;
  bits_ = nullptr;
}

}  // namespace tw::platform::detail
