// What tests need to do to the system in its own terms (system_posix.cpp,
// system_win32.cpp, linked into every suite).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw::testing {

// The system's text for a file that is not there (ENOENT's, or
// ERROR_FILE_NOT_FOUND's): what the file system's errors carry.
std::string missing_file_text();

// The system's text for reading a folder as a file.
std::string folder_read_text();

// Lets every other user read the file (mode 0644; an entry for Everyone).
void open_to_others(const std::filesystem::path& path);

// Opens a stdio stream on `path` (fopen's modes): the standard streams of
// code under test are stdio streams.
std::FILE* open_stdio_file(const std::filesystem::path& path, const char* mode);

// Sets a variable of this process's environment, as the system sees it.
void set_process_env(std::string_view name, std::string_view value);

}  // namespace tw::testing
