// update-state.json on disk: its place beside config.json, reading it (any
// failure means the empty state) and replacing it atomically.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/base/error/error.h"
#include "core/os/files/file_system.h"
#include "core/shell/update/update_state.h"

namespace tw::update {

inline constexpr std::string_view kStateFileName = "update-state.json";

// The state file of the configuration at `config` (location.h's side-file rule).
std::filesystem::path state_file_path(const std::filesystem::path& config);

// The state at `path`; a missing, unreadable or unparsable file gives the
// empty state. Never fails.
UpdateState read_update_state(const std::filesystem::path& path,
                              files::FileSystem& fs = files::system_file_system());

// Replaces the file at `path` with the compact form through the atomic
// side-file writer (folders created, "update-state.json.tmp" written, flushed
// and renamed); returns its kIo error. A failed rename leaves the old file
// and the temporary one.
[[nodiscard]] Result<void> write_update_state(const UpdateState& state,
                                              const std::filesystem::path& path,
                                              files::FileSystem& fs = files::system_file_system());

}  // namespace tw::update
