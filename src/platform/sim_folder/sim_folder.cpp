/*
 * Looks for the folder in order of precedence: the live desktop's named folder, then the
 * environment, and last the folder of config.json, which only the second function falls back to.
 */
#include "platform/sim_folder/sim_folder.h"

#include "core/os/location/environment.h"
#include "core/os/location/locations.h"
#include "platform/detail/state.h"

namespace tw::platform {

std::optional<std::filesystem::path> explicit_simulation_folder() {
  if (detail::State* s = detail::live_state()) {
    std::lock_guard lock(s->mutex);
    // Copied while the lock is held, so later changes cannot reach it.
    if (s->simulation_folder) return *s->simulation_folder;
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
