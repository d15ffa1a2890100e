/*
 * Converts between pixels and icon handles through GDI. file_icon has the shell extract an icon,
 * takes its colour and mask bitmaps and reads them back as 32-bit rows; create_icon_from_pixels
 * goes the other way, writing straight-alpha pixels into a bitmap and joining it with a mask.
 * Bitmap frees the intermediate bitmaps on each way out, while a created icon lives until
 * destroy_icon.
 */
#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <vector>

#include "platform/detail/system_win32.h"
#include "platform/icon/icon.h"

namespace tw::platform {
namespace {

// A GDI bitmap, deleted when dropped.
class Bitmap {
 public:
  explicit Bitmap(HBITMAP h) : h_(h) {}
  // A copy would delete the same handle twice.
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap() {
    if (h_ != nullptr) ::DeleteObject(h_);
  }
  HBITMAP get() const { return h_; }

 private:
  HBITMAP h_;
};

// The system takes an icon's colour with straight alpha and premultiplies
// it when drawing.
void unpremultiply(std::span<const std::uint8_t> in, std::uint8_t* out) {
  for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
    const unsigned a = in[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      // Adding a / 2 rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is
      // split off because it cannot divide.
      const unsigned v = a == 0 ? 0 : (in[i + c] * 255u + a / 2) / a;
      // A colour above its alpha overshoots: 200 at alpha 100 gives 510, which would wrap in a
      // byte.
      out[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
    out[i + 3] = static_cast<std::uint8_t>(a);
  }
}

// A bitmap's pixels as 32-bit top-down rows; none unless it is side × side.
std::optional<std::vector<std::uint8_t>> read_bitmap(HBITMAP bitmap, std::int32_t side) {
  BITMAP info{};
  if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof info, &info) != sizeof info ||
      info.bmWidth != side || info.bmHeight != side) {
    return std::nullopt;
  }
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = side;
  // A negative height asks for the top row first.
  header.bmiHeader.biHeight = -side;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return std::nullopt;
  const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(side), pixels.data(), &header,
                               DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != side) return std::nullopt;
  return pixels;
}

}  // namespace

std::optional<FileIcon> file_icon(std::string_view path, std::int32_t side) {
  // The shell call packs two sizes into one value, the large icon's in the low 16 bits, so a
  // bigger side would spill into the other.
  if (side < 1 || side > 0xFFFF) return std::nullopt;
  HICON icon = nullptr;
  // Compared with S_OK itself, because S_FALSE, the answer for a missing icon, also passes as
  // success.
  if (::SHDefExtractIconW(detail::to_wide(path).c_str(), 0, 0, &icon, nullptr,
                          static_cast<UINT>(side)) != S_OK ||
      icon == nullptr) {
    return std::nullopt;
  }
  ICONINFO info{};
  // GetIconInfo makes new bitmaps, so the icon can go at once; the copies are ours to delete.
  const bool have_info = ::GetIconInfo(icon, &info) != FALSE;
  ::DestroyIcon(icon);
  if (!have_info) return std::nullopt;
  const Bitmap colour_bitmap(info.hbmColor);
  const Bitmap mask_bitmap(info.hbmMask);
  // A monochrome icon has no colour bitmap: the handle is null and the result none.
  auto colour = read_bitmap(colour_bitmap.get(), side);
  if (!colour) return std::nullopt;
  FileIcon out{side, std::move(*colour), {}};
  // An unreadable mask is no failure; out.mask just stays empty.
  if (auto mask = read_bitmap(mask_bitmap.get(), side)) {
    out.mask.resize(mask->size() / 4);
    std::memcpy(out.mask.data(), mask->data(), mask->size());
  }
  return out;
}

Result<Icon> create_icon_from_pixels(std::int32_t width, std::int32_t height,
                                     std::span<const std::uint8_t> bgra) {
  if (width < 1 || height < 1) return fail(ErrorCode::kInvalidArgument, "the icon is empty");
  if (bgra.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return fail(ErrorCode::kInvalidArgument, "the buffer does not match the icon size");
  }
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = -height;  // rows from the top
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // On a little-endian machine these masks put the bytes in memory as B, G, R, A, the order of the
  // input.
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const Bitmap colour(::CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header),
                                         DIB_RGB_COLORS, &bits, nullptr, 0));
  if (colour.get() == nullptr || bits == nullptr) return detail::fail_last(ErrorCode::kIo);
  // 32-bit rows have no padding, so the image is written as one run.
  unpremultiply(bgra, static_cast<std::uint8_t*>(bits));
  // The alpha channel decides; the AND mask only has to be there.
  const std::vector<std::uint8_t> zeros(static_cast<std::size_t>((width + 15) / 16 * 2) * height);
  // One bit a pixel, with rows in whole 16-bit words: a width of 17 takes (17 + 15) / 16 * 2 = 4
  // bytes.
  const Bitmap mask(::CreateBitmap(width, height, 1, 1, zeros.data()));
  if (mask.get() == nullptr) return detail::fail_last(ErrorCode::kIo);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask.get();
  info.hbmColor = colour.get();
  // The system copies both bitmaps into the icon, so ours may be deleted on return.
  const HICON icon = ::CreateIconIndirect(&info);
  if (icon == nullptr) return detail::fail_last(ErrorCode::kIo);
  return Icon{reinterpret_cast<std::uintptr_t>(icon)};
}

bool destroy_icon(Icon icon) {
  if (!icon) return false;
  return ::DestroyIcon(reinterpret_cast<HICON>(static_cast<std::uintptr_t>(icon.id))) != FALSE;
}

}  // namespace tw::platform
