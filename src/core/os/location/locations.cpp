#include "core/os/location/locations.h"

#include "core/os/files/path_text.h"
#include "core/os/location/detail/process.h"

namespace tw::location {

namespace {

// Environment values are UTF-8 already (environment.h), so this never fails.
std::filesystem::path env_path(const std::string& value) {
  return files::path_from_utf8(value).value_or(std::filesystem::path());
}

// The process environment as the location rules read it: where APPDATA is
// unset, the system's own roaming application-data folder stands in.
EnvLookup location_environment() {
  return [env = process_environment()](std::string_view name) -> std::optional<std::string> {
    std::optional<std::string> value = env(name);
    if (!value && name == "APPDATA") return detail::app_data_folder();
    return value;
  };
}

}  // namespace

std::filesystem::path config_path_for(const std::optional<PortablePaths>& portable,
                                      const EnvLookup& env) {
  if (portable) return portable->data_dir / kConfigFileName;
  if (auto appdata = env("APPDATA")) {
    return env_path(*appdata) / "tracewhirl" / kConfigFileName;
  }
  if (auto home = env("HOME")) {
    return env_path(*home) / ".config" / "tracewhirl" / kConfigFileName;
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
    if (xdg && !xdg->empty()) return env_path(*xdg) / "tracewhirl" / kSecretKeyFileName;
    auto home = env("HOME");
    if (home && !home->empty()) {
      return env_path(*home) / ".local" / "share" / "tracewhirl" / kSecretKeyFileName;
    }
  }
  return config_path_for(portable, env).parent_path() / kSecretKeyFileName;
}

const std::optional<PortablePaths>& portable_paths() {
  static const std::optional<PortablePaths> kPaths =
      compute_portable_paths({detail::running_executable(), process_environment(),
                              detail::process_id(), &files::system_file_system()});
  return kPaths;
}

const std::filesystem::path& config_path() {
  static const std::filesystem::path kPath =
      config_path_for(portable_paths(), location_environment());
  return kPath;
}

std::filesystem::path side_file_path(const std::filesystem::path& config, std::string_view name) {
  return side_file_path_for(portable_paths(), config, name);
}

const std::filesystem::path& secret_key_path() {
  static const std::filesystem::path kPath =
      secret_key_path_for(portable_paths(), location_environment());
  return kPath;
}

}  // namespace tw::location
