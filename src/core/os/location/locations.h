// Where config.json and the per-user side files live: the application-data
// folder, or the portable layout worked out once per process. The pure rules
// take their inputs explicitly; the no-argument forms use the real process.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/os/location/environment.h"
#include "core/os/location/portable.h"

namespace tw::location {

inline constexpr std::string_view kConfigFileName = "config.json";
inline constexpr std::string_view kSecretKeyFileName = "secret.key";

// config.json for a layout: the portable data folder, else
// $APPDATA/tracewhirl, else $HOME/.config/tracewhirl, else ./tracewhirl.
// For this process an unset APPDATA is the system's roaming
// application-data folder where it has one (Windows).
std::filesystem::path config_path_for(const std::optional<PortablePaths>& portable,
                                      const EnvLookup& env);

// A side file (tracewhirl.log, stats.json, update-state.json): in the
// portable local folder when there is one, else beside `config`.
std::filesystem::path side_file_path_for(const std::optional<PortablePaths>& portable,
                                         const std::filesystem::path& config,
                                         std::string_view name);

// The key that seals stored passwords: beside config.json in portable mode,
// else $XDG_DATA_HOME/tracewhirl, else $HOME/.local/share/tracewhirl, else
// beside config.json.
std::filesystem::path secret_key_path_for(const std::optional<PortablePaths>& portable,
                                          const EnvLookup& env);

// The layout of this process, computed on first use (safe under concurrent
// first use) from the running executable's path, the environment and the
// process id.
const std::optional<PortablePaths>& portable_paths();

// The forms above for this process; fixed for its whole life.
const std::filesystem::path& config_path();
std::filesystem::path side_file_path(const std::filesystem::path& config, std::string_view name);
const std::filesystem::path& secret_key_path();

}  // namespace tw::location
