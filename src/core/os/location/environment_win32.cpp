#include <windows.h>

#include "core/os/location/environment.h"
#include "core/os/windows_text.h"

namespace tw::location {

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    Result<std::wstring> wide_name = os::wide_from_utf8(name);
    if (!wide_name) return std::nullopt;
    std::wstring value(64, L'\0');
    for (;;) {
      ::SetLastError(ERROR_SUCCESS);
      const DWORD n = ::GetEnvironmentVariableW(wide_name->c_str(), value.data(),
                                                static_cast<DWORD>(value.size()));
      // 0 is both "unset" and "set to the empty text"; the error tells them apart.
      if (n == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      if (n < value.size()) {
        value.resize(n);
        break;
      }
      value.resize(n);
    }
    Result<std::string> utf8 = os::utf8_from_wide(value);
    if (!utf8) return std::nullopt;
    return *utf8;
  };
}

}  // namespace tw::location
