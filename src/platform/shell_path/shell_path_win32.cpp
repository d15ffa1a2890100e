#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/detail/system_win32.h"
#include "platform/shell_path/shell_path.h"

namespace tw::platform {

std::optional<std::string> pictures_folder() {
  PWSTR folder = nullptr;
  const HRESULT hr = ::SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &folder);
  std::optional<std::string> out;
  if (SUCCEEDED(hr) && folder != nullptr && folder[0] != L'\0') out = detail::from_wide(folder);
  ::CoTaskMemFree(folder);
  return out;
}

std::filesystem::path local_path(std::string_view path) {
  return std::filesystem::path(detail::to_wide(path));
}

}  // namespace tw::platform
