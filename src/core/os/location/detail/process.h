// What the location rules need to know of the running process and its user,
// from the system (process_posix.cpp, process_win32.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tw::location::detail {

// The running program's file, or nothing when the system cannot tell.
std::optional<std::filesystem::path> running_executable();

std::uint32_t process_id();

// The user's roaming application-data folder as the system names it (UTF-8),
// or nothing where the system has no such folder (Linux) or cannot say.
std::optional<std::string> app_data_folder();

}  // namespace tw::location::detail
