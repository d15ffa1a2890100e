#include "platform/detail/system_win32.h"

#include <fmt/format.h>

#include "core/os/windows_text.h"
#include "platform/text/utf16.h"

namespace tw::platform::detail {

// wchar_t is the API's UTF-16 unit; the copies keep the types apart.
std::wstring to_wide(std::string_view utf8) {
  const std::u16string units = to_utf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string from_wide(std::wstring_view wide, std::size_t max_units) {
  const std::u16string units(wide.begin(), wide.end());
  return to_utf8(units, max_units);
}

Error system_failure(ErrorCode code, DWORD error) {
  return Error(code, fmt::format("{} ({})", os::system_message(error), error));
}

}  // namespace tw::platform::detail
