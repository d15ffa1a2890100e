/*
 * Loads a file's version resource and asks it twice: for the translation table, then for the
 * description under that table's first language and code page.
 */
#include <windows.h>

#include <winver.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "platform/detail/system_win32.h"
#include "platform/file_info/file_info.h"

namespace tw::platform {

std::optional<std::string> version_description(std::string_view path) {
  const std::wstring file = detail::to_wide(path);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  // VerQueryValueW returns pointers into this block, so it must live until the text is converted.
  std::vector<std::byte> block(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return std::nullopt;
  void* table = nullptr;
  UINT table_bytes = 0;
  // One entry is two WORDs, 4 bytes; a shorter table has no pair to read.
  if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &table_bytes) ||
      table == nullptr || table_bytes < 2 * sizeof(WORD)) {
    return std::nullopt;
  }
  const auto* pair = static_cast<const WORD*>(table);
  // Language 0x0409 with code page 0x04B0 gives the key part 040904b0.
  const std::wstring key =
      fmt::format(L"\\StringFileInfo\\{:04x}{:04x}\\FileDescription", pair[0], pair[1]);
  void* text = nullptr;
  UINT units = 0;
  if (!::VerQueryValueW(block.data(), key.c_str(), &text, &units) || text == nullptr) {
    return std::nullopt;
  }
  return detail::from_wide(std::wstring_view(static_cast<const wchar_t*>(text), units));
}

}  // namespace tw::platform
