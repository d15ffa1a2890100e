/*
 * Supplies the POSIX answers to the questions helper_programs.cpp asks: what can be run, whether a
 * display exists, where the redirect file goes and which browser to use. system_browser goes back
 * through find_on_path, which in turn calls runnable here.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "platform/bridge/bridge.h"
#include "settings/shell/detail/system_browser.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings::detail {

// The extern declaration in the included header gives this const external linkage; without it
// helper_programs.cpp would not link.
const char kPathListSeparator = ':';

bool names_a_path(std::string_view name) {
  return name.find('/') != std::string_view::npos;
}

// The regular file test is needed because a folder with search permission also passes X_OK. stat
// follows links, so a link to a program counts.
std::optional<std::filesystem::path> runnable(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      ::access(file.c_str(), X_OK) == 0) {
    return file;
  }
  return std::nullopt;
}

bool can_show_windows(const location::EnvLookup& env) {
  const auto set = [&](std::string_view name) {
    const auto value = env(name);
    return value && !value->empty();
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

Result<std::filesystem::path> redirect_folder(const location::EnvLookup& env,
                                              const std::filesystem::path&) {
  std::filesystem::path folder = platform::bridge::bridge_folder(env);
  if (auto made = platform::bridge::ensure_private_folder(folder); !made) {
    return std::unexpected(made.error());
  }
  return folder;
}

std::optional<PageBrowser> system_browser(const location::EnvLookup& env) {
  // The simulated desktop has no default browser to fall back on.
  if (auto found = find_on_path("chromium", env)) return PageBrowser{std::move(found)};
  return std::nullopt;
}

}  // namespace tw::settings::detail
