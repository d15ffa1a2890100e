#include <windows.h>

#include <cstring>
#include <utility>

#include "platform/clipboard/clipboard.h"
#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

HGLOBAL to_hglobal(std::uint64_t handle) {
  return reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(handle));
}

}  // namespace

ClipboardBlock::~ClipboardBlock() {
  if (handle_ != 0) ::GlobalFree(to_hglobal(handle_));
}

SysResult<ClipboardFormat> register_clipboard_format(std::string_view name) {
  const UINT format = ::RegisterClipboardFormatW(detail::to_wide(name).c_str());
  if (format == 0) return detail::sys_fail_last();
  return static_cast<ClipboardFormat>(format);
}

std::uint32_t clipboard_sequence_number() {
  return ::GetClipboardSequenceNumber();
}

Result<void> open_clipboard(Window owner) {
  if (!::OpenClipboard(detail::to_hwnd(owner))) return detail::fail_last(ErrorCode::kIo);
  return {};
}

void close_clipboard() {
  ::CloseClipboard();
}

Result<void> empty_clipboard() {
  if (!::EmptyClipboard()) return detail::fail_last(ErrorCode::kIo);
  return {};
}

Result<ClipboardBlock> make_clipboard_block(std::span<const std::byte> bytes) {
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (h == nullptr) return detail::fail_last(ErrorCode::kIo);
  ClipboardBlock block(reinterpret_cast<std::uintptr_t>(h));
  void* p = ::GlobalLock(h);
  if (p == nullptr) return fail(ErrorCode::kInternal, "the new block cannot be locked");
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  ::GlobalUnlock(h);
  return block;
}

Result<void> set_clipboard_data(ClipboardFormat format, ClipboardBlock block) {
  HGLOBAL h = to_hglobal(block.release());
  if (::SetClipboardData(std::to_underlying(format), h) == nullptr) {
    auto failed = detail::fail_last(ErrorCode::kIo);
    // Refused, the block is still ours.
    ::GlobalFree(h);
    return failed;
  }
  return {};
}

bool clipboard_format_available(ClipboardFormat format) {
  return ::IsClipboardFormatAvailable(std::to_underlying(format)) != FALSE;
}

Result<std::vector<std::byte>> clipboard_data(ClipboardFormat format) {
  HANDLE h = ::GetClipboardData(std::to_underlying(format));
  if (h == nullptr) return detail::fail_last(ErrorCode::kNotFound);
  const std::size_t size = ::GlobalSize(h);
  const void* p = ::GlobalLock(h);
  if (p == nullptr) return fail(ErrorCode::kInternal, "the block cannot be locked");
  std::vector<std::byte> bytes(size);
  if (size > 0) std::memcpy(bytes.data(), p, size);
  ::GlobalUnlock(h);
  return bytes;
}

SysResult<std::optional<ClipboardFormat>> next_clipboard_format(ClipboardFormat after) {
  ::SetLastError(ERROR_SUCCESS);
  const UINT next = ::EnumClipboardFormats(std::to_underlying(after));
  if (next != 0) return std::optional<ClipboardFormat>{static_cast<ClipboardFormat>(next)};
  if (const DWORD error = ::GetLastError(); error != ERROR_SUCCESS) return sys_fail(error);
  return std::optional<ClipboardFormat>{};
}

}  // namespace tw::platform
