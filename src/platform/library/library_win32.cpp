#include <windows.h>

#include "platform/detail/system_win32.h"
#include "platform/library/library.h"

namespace tw::platform {

Result<Library> load_library(std::string_view path) {
  HMODULE module = ::LoadLibraryW(detail::to_wide(path).c_str());
  if (module == nullptr) return detail::fail_last(ErrorCode::kIo);
  return Library(reinterpret_cast<std::uintptr_t>(module));
}

LibrarySymbol library_symbol(const Library& library, const char* name) {
  return reinterpret_cast<LibrarySymbol>(
      ::GetProcAddress(reinterpret_cast<HMODULE>(library.handle()), name));
}

std::optional<std::string> temp_folder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD n = ::GetTempPathW(MAX_PATH + 2, buffer);
  if (n == 0 || n > MAX_PATH + 1) return std::nullopt;
  std::wstring_view path(buffer, n);
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.remove_suffix(1);
  return detail::from_wide(path);
}

}  // namespace tw::platform
