#include <filesystem>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "core/base/text/ascii.h"
#include "platform/detail/state.h"
#include "platform/library/library.h"
#include "platform/shell_path/shell_path.h"

namespace tw::platform {

namespace {

constexpr std::uint32_t kErrorModNotFound = 126;

}  // namespace

Result<Library> load_library(std::string_view path) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const std::string key = text::ascii_lower(path);
  for (std::size_t i = 0; i < s.libraries.size(); ++i) {
    if (s.libraries[i].first == key) return Library(i + 1);
  }
  return fail(ErrorCode::kIo,
              fmt::format("The specified module could not be found. ({})", kErrorModNotFound));
}

LibrarySymbol library_symbol(const Library& library, const char* name) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (library.handle() == 0 || library.handle() > s.libraries.size()) return nullptr;
  const auto& symbols = s.libraries[library.handle() - 1].second;
  const auto it = symbols.find(name);
  return it == symbols.end() ? nullptr : it->second;
}

std::optional<std::string> temp_folder() {
  auto& s = detail::state();
  std::optional<std::string> folder;
  {
    std::lock_guard lock(s.mutex);
    folder = s.temp_folder;
  }
  // The system's temporary folder is always there.
  std::error_code ignored;
  if (folder) std::filesystem::create_directories(local_path(*folder), ignored);
  return folder;
}

}  // namespace tw::platform
