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

Result<void> set_process_variable(std::string_view name, std::string_view value) {
  if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos ||
      value.find('\0') != std::string_view::npos) {
    return fail(ErrorCode::kInvalidArgument, "not a usable variable: " + std::string(name));
  }
  auto wide_name = os::wide_from_utf8(name);
  if (!wide_name) return std::unexpected(wide_name.error());
  auto wide_value = os::wide_from_utf8(value);
  if (!wide_value) return std::unexpected(wide_value.error());
  if (!::SetEnvironmentVariableW(wide_name->c_str(), wide_value->c_str())) {
    return fail(ErrorCode::kIo,
                "setting " + std::string(name) + ": error " + std::to_string(::GetLastError()));
  }
  return {};
}

}  // namespace tw::location
