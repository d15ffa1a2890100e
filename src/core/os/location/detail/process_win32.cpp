#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "core/os/location/detail/process.h"
#include "core/os/windows_text.h"

namespace tw::location::detail {

std::optional<std::filesystem::path> running_executable() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return std::nullopt;
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name);
    }
    // A cut name fills the buffer exactly: try again with more room.
    name.resize(name.size() * 2);
  }
}

std::uint32_t process_id() {
  return ::GetCurrentProcessId();
}

std::optional<std::string> app_data_folder() {
  wchar_t* folder = nullptr;
  const HRESULT hr =
      ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder);
  std::optional<std::string> out;
  if (SUCCEEDED(hr)) {
    if (Result<std::string> utf8 = os::utf8_from_wide(folder)) out = std::move(*utf8);
  }
  ::CoTaskMemFree(folder);
  return out;
}

}  // namespace tw::location::detail
