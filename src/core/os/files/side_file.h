// The one atomic writer of config.json and its side files (stats.json,
// update-state.json): a per-target temporary file, flushed, renamed over the
// target under a sibling lock, then the folder flushed. Locations are elsewhere.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "core/base/error/error.h"
#include "core/os/files/file_system.h"

namespace tw::files {

// How long a writer waits for another writer's lock before giving up.
inline constexpr std::chrono::milliseconds kWriteLockWait{2000};

// The temporary file of `target`: its extension replaced by "json.tmp"
// (config.json → config.json.tmp).
std::filesystem::path temp_path_for(const std::filesystem::path& target);

// The lock file of `target`: its name + ".lock" (config.json → config.json.lock).
std::filesystem::path lock_path_for(const std::filesystem::path& target);

// Replaces `target` with `bytes`:
//   1. creates the parent folders     — "创建目录 {folder} 失败: {error}"
//   2. takes the lock of `target`, waiting up to `lock_wait`,
//      then writes and flushes the temporary file — "写入 {temp} 失败: {error}"
//   3. renames it over `target` — "替换 {target} 失败: {error}"
//   4. flushes the folder; a failure is logged (kSavedNotDurable) and the
//      save still succeeds, for the file is replaced
// kIo errors carry these texts. A target without a file name ("" or
// "folder/") is refused first, kInvalidArgument "写入 {target} 失败: {error}". A failure before the
// rename leaves `target` as it was; the temporary file of a failed write or rename stays.
[[nodiscard]] Result<void> write_side_file(FileSystem& fs, const std::filesystem::path& target,
                                           std::string_view bytes,
                                           std::chrono::milliseconds lock_wait = kWriteLockWait);

// Gives the bytes of `from` the new name `to` without touching `from`: a hard
// link, or where the file system has none, a flushed copy under the temporary
// name of `to` moved into place. Never replaces a file named `to`
// (is_already_exists); a failed copy leaves no file at `to`.
[[nodiscard]] Result<void> keep_copy(FileSystem& fs, const std::filesystem::path& from,
                                     const std::filesystem::path& to);

}  // namespace tw::files
