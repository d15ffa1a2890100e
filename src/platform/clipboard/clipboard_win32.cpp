#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/clipboard/clipboard.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

// Another program may hold the clipboard open for a moment (a copy in
// progress, a clipboard manager reading it): about a fifth of a second.
constexpr int kOpenTries = 20;
constexpr DWORD kOpenPauseMs = 10;

// The clipboard opened for this thread, closed when dropped.
class ClipboardSession {
 public:
  explicit ClipboardSession(HWND owner) {
    for (int i = 0; i < kOpenTries && !open_; ++i) {
      if (i > 0) ::Sleep(kOpenPauseMs);
      open_ = ::OpenClipboard(owner) != FALSE;
    }
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;
  ~ClipboardSession() {
    if (open_) ::CloseClipboard();
  }
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

// A hidden window to own what we put on the clipboard: with no owner the
// system refuses the data.
class OwnerWindow {
 public:
  OwnerWindow()
      : h_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                             nullptr)) {}
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  ~OwnerWindow() {
    if (h_ != nullptr) ::DestroyWindow(h_);
  }
  HWND get() const { return h_; }

 private:
  HWND h_;
};

}  // namespace

std::uint32_t clipboard_sequence_number() {
  return ::GetClipboardSequenceNumber();
}

std::optional<std::string> clipboard_text() {
  const ClipboardSession open(nullptr);
  if (!open) return std::nullopt;
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return std::nullopt;
  const auto* units = static_cast<const wchar_t*>(::GlobalLock(data));
  if (units == nullptr) return std::nullopt;
  // Never past the block, whether or not its text ends in a zero.
  const std::size_t limit = ::GlobalSize(data) / sizeof(wchar_t);
  std::string text = detail::from_wide(std::wstring_view(units, ::wcsnlen(units, limit)));
  ::GlobalUnlock(data);
  return text;
}

void set_clipboard_text(std::string_view text) {
  const std::wstring wide = detail::to_wide(text);
  const OwnerWindow owner;
  if (owner.get() == nullptr) return;
  const ClipboardSession open(owner.get());
  if (!open || !::EmptyClipboard()) return;
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return;
  if (void* p = ::GlobalLock(block)) {
    std::memcpy(p, wide.c_str(), bytes);
    ::GlobalUnlock(block);
    // From here on the system owns the block.
    if (::SetClipboardData(CF_UNICODETEXT, block) != nullptr) return;
  }
  ::GlobalFree(block);
}

}  // namespace tw::platform
