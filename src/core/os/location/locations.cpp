#include "core/os/location/locations.h"

#include <unistd.h>

#include <system_error>

namespace tw::location {

namespace {

std::optional<std::filesystem::path> running_executable() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe;
}

}  // namespace

std::filesystem::path config_path_for(const std::optional<PortablePaths>& portable,
                                      const EnvLookup& env) {
  if (portable) return portable->data_dir / kConfigFileName;
  if (auto appdata = env("APPDATA")) {
    return std::filesystem::path(*appdata) / "tracewhirl" / kConfigFileName;
  }
  if (auto home = env("HOME")) {
    return std::filesystem::path(*home) / ".config" / "tracewhirl" / kConfigFileName;
  }
  return std::filesystem::path(".") / "tracewhirl" / kConfigFileName;
}

std::filesystem::path side_file_path_for(const std::optional<PortablePaths>& portable,
                                         const std::filesystem::path& config,
                                         std::string_view name) {
  if (portable && portable->local_dir) return *portable->local_dir / name;
  return config.parent_path() / name;
}

std::filesystem::path secret_key_path_for(const std::optional<PortablePaths>& portable,
                                          const EnvLookup& env) {
  if (!portable) {
    auto xdg = env("XDG_DATA_HOME");
    if (xdg && !xdg->empty())
      return std::filesystem::path(*xdg) / "tracewhirl" / kSecretKeyFileName;
    auto home = env("HOME");
    if (home && !home->empty()) {
      return std::filesystem::path(*home) / ".local" / "share" / "tracewhirl" / kSecretKeyFileName;
    }
  }
  return config_path_for(portable, env).parent_path() / kSecretKeyFileName;
}

const std::optional<PortablePaths>& portable_paths() {
  static const std::optional<PortablePaths> kPaths =
      compute_portable_paths({running_executable(), process_environment(),
                              static_cast<std::uint32_t>(::getpid()), &files::posix_file_system()});
  return kPaths;
}

const std::filesystem::path& config_path() {
  static const std::filesystem::path kPath =
      config_path_for(portable_paths(), process_environment());
  return kPath;
}

std::filesystem::path side_file_path(const std::filesystem::path& config, std::string_view name) {
  return side_file_path_for(portable_paths(), config, name);
}

const std::filesystem::path& secret_key_path() {
  static const std::filesystem::path kPath =
      secret_key_path_for(portable_paths(), process_environment());
  return kPath;
}

}  // namespace tw::location
