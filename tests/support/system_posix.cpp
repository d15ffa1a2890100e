#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/system.h"

namespace tw::testing {

std::string missing_file_text() {
  return std::strerror(ENOENT);
}

std::string folder_read_text() {
  return std::strerror(EISDIR);
}

void open_to_others(const std::filesystem::path& path) {
  ::chmod(path.c_str(), 0644);
}

std::FILE* open_stdio_file(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

void set_process_env(std::string_view name, std::string_view value) {
  ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

}  // namespace tw::testing
