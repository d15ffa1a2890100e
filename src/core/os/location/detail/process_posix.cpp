#include <unistd.h>

#include <system_error>

#include "core/os/location/detail/process.h"

namespace tw::location::detail {

std::optional<std::filesystem::path> running_executable() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe;
}

std::uint32_t process_id() {
  return static_cast<std::uint32_t>(::getpid());
}

std::optional<std::string> app_data_folder() {
  return std::nullopt;
}

}  // namespace tw::location::detail
