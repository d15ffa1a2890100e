#include <sys/stat.h>
#include <unistd.h>

#include "settings/shell/detail/system_browser.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings {
namespace {

bool executable_file(const std::filesystem::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> find_on_path(std::string_view name,
                                                  const location::EnvLookup& env) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    if (executable_file(std::filesystem::path(name))) return std::filesystem::path(name);
    return std::nullopt;
  }
  const std::string folders = env("PATH").value_or("");
  for (std::size_t start = 0; start <= folders.size();) {
    const auto end = std::min(folders.find(':', start), folders.size());
    // An empty entry is not the working folder here: nothing is found there.
    if (end > start) {
      auto candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
      if (executable_file(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

namespace detail {

bool can_show_windows(const location::EnvLookup& env) {
  const auto set = [&](std::string_view name) {
    const auto value = env(name);
    return value && !value->empty();
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::optional<std::filesystem::path> system_browser(const location::EnvLookup& env) {
  return find_on_path("chromium", env);
}

}  // namespace detail
}  // namespace tw::settings
