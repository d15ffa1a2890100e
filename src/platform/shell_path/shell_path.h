// Where the user's files go: the shell's Pictures folder, and the file a
// Windows path names (the simulation keeps "C:\..." inside its own folder,
// so a program under test never writes to the host's root).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw::platform {

// The user's Pictures folder (FOLDERID_Pictures); none when the shell
// cannot say.
std::optional<std::string> pictures_folder();

// The file `path` (UTF-8, "\" or "/" separated) names on this system.
std::filesystem::path local_path(std::string_view path);

}  // namespace tw::platform
