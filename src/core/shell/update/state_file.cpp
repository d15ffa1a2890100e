#include "core/shell/update/state_file.h"

#include "core/os/files/side_file.h"
#include "core/os/location/locations.h"

namespace tw::update {

std::filesystem::path state_file_path(const std::filesystem::path& config) {
  return location::side_file_path(config, kStateFileName);
}

UpdateState read_update_state(const std::filesystem::path& path, files::FileSystem& fs) {
  auto bytes = fs.read_file(path);
  if (!bytes) return {};
  auto state = parse_update_state(*bytes);
  if (!state) return {};
  return *std::move(state);
}

Result<void> write_update_state(const UpdateState& state, const std::filesystem::path& path,
                                files::FileSystem& fs) {
  return files::write_side_file(fs, path, update_state_to_json(state));
}

}  // namespace tw::update
