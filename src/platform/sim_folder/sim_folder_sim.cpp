#include "platform/sim_folder/sim_folder.h"

#include <stdlib.h>

#include <string>

#include "core/os/location/environment.h"
#include "core/os/location/locations.h"
#include "platform/detail/state.h"

namespace tw::platform {
namespace {

// A test desktop's own folder, made on first use. When the temporary
// folder cannot take it, the name of one that does not exist: the files
// under it then fail as files do.
const std::filesystem::path& private_folder(detail::State& s) {
  if (s.private_folder.empty()) {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    std::string pattern = (temp / "tw-sim-XXXXXX").string();
    (void)::mkdtemp(pattern.data());
    s.private_folder = pattern;
  }
  return s.private_folder;
}

}  // namespace

std::optional<std::filesystem::path> explicit_simulation_folder() {
  if (detail::State* s = detail::live_state()) {
    std::lock_guard lock(s->mutex);
    if (s->simulation_folder) return *s->simulation_folder;
    if (!s->process_folder) return private_folder(*s);
  }
  if (auto dir = location::process_environment()(kSimDirVariable); dir && !dir->empty()) {
    return std::filesystem::path(*dir);
  }
  return std::nullopt;
}

std::filesystem::path simulation_folder() {
  if (auto dir = explicit_simulation_folder()) return *dir;
  return location::config_path().parent_path();
}

}  // namespace tw::platform
