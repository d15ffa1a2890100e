/*
 * Joins and leaves real COM apartments, and builds the text of an HRESULT from the system's
 * message table. ComScope keeps the raw result of CoInitializeEx, and its destructor balances only
 * a successful call.
 */
#include <windows.h>

#include <objbase.h>

#include <string_view>

#include <fmt/format.h>

#include "platform/com/com.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {

namespace {

DWORD coinit_flag(ComApartment model) {
  switch (model) {
    case ComApartment::kMultithreaded:
      return COINIT_MULTITHREADED;
    case ComApartment::kSingleThreaded:
      // The shell's extensions want no OLE 1 DDE on their thread.
      return COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE;
  }
  return COINIT_MULTITHREADED;
}

}  // namespace

ComScope::ComScope(ComApartment model)
    : result_(static_cast<std::uint32_t>(::CoInitializeEx(nullptr, coinit_flag(model)))) {}

ComScope::~ComScope() {
  // S_FALSE counts as joined because COM needs a CoUninitialize for it too.
  if (joined()) ::CoUninitialize();
}

std::string hresult_text(std::uint32_t hr) {
  wchar_t* buffer = nullptr;
  const DWORD units = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, hr, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring_view message(buffer, buffer != nullptr ? units : 0);
  // System messages end in a line break: "Element not found.\r\n" loses its last two characters,
  // so the code can follow on the same line.
  while (!message.empty() &&
         (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
    message.remove_suffix(1);
  }
  // Copied before LocalFree, since the view points into that buffer.
  std::string text = detail::from_wide(message);
  if (buffer != nullptr) ::LocalFree(buffer);
  if (text.empty()) return fmt::format("HRESULT 0x{:08X}", hr);
  return fmt::format("{} (HRESULT 0x{:08X})", text, hr);
}

}  // namespace tw::platform
