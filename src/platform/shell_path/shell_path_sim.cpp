#include <cctype>
#include <mutex>

#include "platform/detail/state.h"
#include "platform/shell_path/shell_path.h"
#include "platform/sim_folder/sim_folder.h"

namespace tw::platform {

std::optional<std::string> pictures_folder() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.pictures_folder;
}

std::filesystem::path local_path(std::string_view path) {
  const bool drive =
      path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':';
  std::string rest(drive ? path.substr(2) : path);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  if (!drive) return std::filesystem::path(rest);
  // "C:\a\b" is <simulation folder>/C/a/b.
  std::filesystem::path out = simulation_folder() / std::string(1, path[0]);
  for (std::size_t at = 0; at < rest.size();) {
    const std::size_t next = rest.find('/', at);
    const std::string part =
        rest.substr(at, next == std::string::npos ? std::string::npos : next - at);
    // Nothing climbs out of the simulation folder.
    if (!part.empty() && part != "." && part != "..") out /= part;
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return out;
}

}  // namespace tw::platform
