#include "engine/stats/stats_file.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/os/files/side_file.h"
#include "core/config/store/file_time.h"
#include "core/base/text/utf8.h"

namespace tw::engine {

LoadedStats load_stats(files::FileSystem& fs, const std::filesystem::path& path) {
  Result<std::string> bytes = fs.read_file(path);
  // Only a file that is there can be unusable (a path under a regular file
  // reads as "not a directory", and nothing is there to keep).
  if (!bytes) return {{}, fs.status(path).has_value()};
  if (!text::validate_utf8(*bytes)) return {{}, true};
  auto parsed = stats::parse_stats(text::strip_leading_boms(*bytes));
  if (!parsed) return {{}, true};
  return {std::move(*parsed), false};
}

Result<void> save_stats(files::FileSystem& fs, const stats::Stats& stats,
                        const std::filesystem::path& path) {
  return files::write_side_file(fs, path, stats::stats_to_json(stats));
}

Result<std::filesystem::path> broken_stats_path(const std::filesystem::path& path,
                                                std::uint64_t file_time) {
  Result<std::string> stamp = store::utc_stamp(file_time);
  if (!stamp) return std::unexpected(std::move(stamp.error()));
  return path.parent_path() / fmt::format("stats.broken-{}.json", *stamp);
}

Result<void> set_aside_broken_stats(files::FileSystem& fs, const std::filesystem::path& path,
                                    std::uint64_t file_time) {
  Result<std::filesystem::path> broken = broken_stats_path(path, file_time);
  if (!broken) return std::unexpected(std::move(broken.error()));
  // Reserving the name first keeps an earlier broken file of the same second.
  auto reserved = fs.create(*broken, files::CreateMode::kExclusive);
  if (!reserved) return std::unexpected(std::move(reserved.error()));
  if (auto closed = (*reserved)->close(); !closed) return closed;
  if (auto moved = fs.rename(path, *broken); !moved) {
    (void)fs.remove(*broken);
    if (moved.error().code() == ErrorCode::kNotFound) return {};
    return moved;
  }
  return {};
}

}  // namespace tw::engine
