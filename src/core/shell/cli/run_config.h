// The configuration engine mode starts with: the file when it reads, the
// defaults (saved first when the file is missing) otherwise. Looking programs
// up is the caller's (the settings backend's program search).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/config/config.h"
#include "core/config/store/store.h"

namespace tw::cli {

// Finds a program by its text (a path, or a file name): whether it is installed.
using ProgramLookup = std::function<bool(std::string_view program)>;

struct RunConfig {
  config::Config config;
  std::optional<std::string> warning;  // printed under `cli.run.load_failed`; the engine still runs
};

// Drops from `config`, keeping the order of the rest, every group scope none
// of whose members `installed` finds (a group without members included) and
// every disabled application scope whose program is absent or not found.
config::Config drop_scopes_of_missing_programs(config::Config config,
                                               const ProgramLookup& installed);

// Reads `path`. Missing: the defaults minus the scopes of missing programs,
// saved to `path` (a failed save becomes the warning). Not UTF-8 or not a
// configuration: the defaults, unsaved, with the warning "解析 {path} 失败: …";
// the file is left alone. Any other read failure is the store's error, its
// text "读取 {path} 失败: …".
[[nodiscard]] Result<RunConfig> load_run_config(const std::filesystem::path& path,
                                                const ProgramLookup& installed,
                                                const store::StoreIo& io = {});

// The bindings of all scopes together, as the load and import lines count them.
std::size_t binding_count(const config::Config& config);

}  // namespace tw::cli
