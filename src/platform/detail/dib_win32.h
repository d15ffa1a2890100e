// A top-down 32-bit DIB section selected into a memory DC: the pixel store
// that layered presents and screen reads go through. Windows builds only;
// private to the platform module.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/base/error/error.h"

namespace tw::platform::detail {

// The header of a top-down 32-bit BI_RGB image of width × height.
BITMAPINFO top_down_info(std::int32_t width, std::int32_t height);

class DibSurface {
 public:
  // Fails with the system's error when the DC or the bitmap cannot be made.
  [[nodiscard]] static Result<DibSurface> make(std::int32_t width, std::int32_t height);

  DibSurface(DibSurface&& other) noexcept;
  DibSurface& operator=(DibSurface&& other) noexcept;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;
  ~DibSurface();

  HDC dc() const { return dc_; }
  // width × height pixels, B, G, R, A, top row first.
  std::uint8_t* bits() const { return bits_; }
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }

 private:
  DibSurface() = default;
  void release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint8_t* bits_ = nullptr;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace tw::platform::detail
