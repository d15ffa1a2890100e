// Reading and writing stats.json: the statistics as loaded (with whether an
// existing file could not be used), the atomic save, and setting a bad file
// aside so that the first save does not destroy it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/base/error/error.h"
#include "core/os/files/file_system.h"
#include "core/shell/stats/stats.h"

namespace tw::engine {

struct LoadedStats {
  stats::Stats stats;
  // The file exists but was unreadable, not UTF-8 or not a statistics
  // document: it is to be set aside before it is replaced.
  bool unusable = false;
};

// Reads `path`: leading byte-order marks skipped, then one statistics
// document. Never fails: a missing or unusable file gives empty statistics.
LoadedStats load_stats(files::FileSystem& fs, const std::filesystem::path& path);

// Writes `stats` compactly over `path` through "stats.json.tmp" (the one
// side-file writer, write_side_file); its kIo error on failure.
[[nodiscard]] Result<void> save_stats(files::FileSystem& fs, const stats::Stats& stats,
                                      const std::filesystem::path& path);

// "stats.broken-YYYYMMDD-hhmmss.json" beside `path`, stamped in UTC from
// `file_time` (100 ns ticks since 1601).
[[nodiscard]] Result<std::filesystem::path> broken_stats_path(const std::filesystem::path& path,
                                                              std::uint64_t file_time);

// Renames an unusable `path` to its broken_stats_path; a file that has gone
// meanwhile is success.
[[nodiscard]] Result<void> set_aside_broken_stats(files::FileSystem& fs,
                                                  const std::filesystem::path& path,
                                                  std::uint64_t file_time);

}  // namespace tw::engine
