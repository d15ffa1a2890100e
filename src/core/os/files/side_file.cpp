#include "core/os/files/side_file.h"

#include <cerrno>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "core/os/files/path_text.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"

namespace tw::files {

namespace {

constexpr std::chrono::milliseconds kLockPoll{5};

std::unexpected<Error> step_error(std::string_view format_text, const std::filesystem::path& path,
                                  const Error& cause) {
  return fail(ErrorCode::kIo,
              fmt::format(fmt::runtime(format_text), files::path_text(path), cause.text()));
}

// Polls rather than blocks so the wait has a bound; flock has no timeout.
Result<std::unique_ptr<FileLock>> take_lock(FileSystem& fs, const std::filesystem::path& lock_path,
                                            std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    Result<std::unique_ptr<FileLock>> lock = fs.try_lock(lock_path);
    if (!lock || *lock) return lock;
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail(ErrorCode::kIo, fmt::format("another writer held {} for more than {} ms",
                                              files::path_text(lock_path), wait.count()));
    }
    std::this_thread::sleep_for(kLockPoll);
  }
}

}  // namespace

std::filesystem::path temp_path_for(const std::filesystem::path& target) {
  std::filesystem::path temp = target;
  temp.replace_extension(".json.tmp");
  return temp;
}

std::filesystem::path lock_path_for(const std::filesystem::path& target) {
  std::filesystem::path lock = target;
  lock += ".lock";
  return lock;
}

Result<void> write_side_file(FileSystem& fs, const std::filesystem::path& target,
                             std::string_view bytes, std::chrono::milliseconds lock_wait) {
  // "" or "folder/" names no file: its temporary and lock files would be
  // left under bare names (".json.tmp", ".lock") where the rename fails.
  if (!target.has_filename()) {
    return fail(ErrorCode::kInvalidArgument,
                fmt::format("写入 {} 失败: {}", path_text(target),
                            std::generic_category().message(target.empty() ? ENOENT : EISDIR)));
  }
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    if (auto made = fs.create_directories(folder); !made) {
      return step_error("创建目录 {} 失败: {}", folder, made.error());
    }
  }
  const std::filesystem::path temp = temp_path_for(target);
  // Writers in other processes share the temporary name; the lock keeps one
  // from renaming a file another is still writing.
  Result<std::unique_ptr<FileLock>> lock = take_lock(fs, lock_path_for(target), lock_wait);
  if (!lock) return step_error("写入 {} 失败: {}", temp, lock.error());

  Result<std::unique_ptr<WritableFile>> file = fs.create(temp, CreateMode::kTruncate);
  if (!file) return step_error("写入 {} 失败: {}", temp, file.error());
  Result<void> written = (*file)->write(bytes);
  if (written) written = (*file)->flush();
  if (written) written = (*file)->close();
  if (!written) return step_error("写入 {} 失败: {}", temp, written.error());

  if (auto renamed = fs.rename(temp, target); !renamed) {
    return step_error("替换 {} 失败: {}", target, renamed.error());
  }
  // The file is replaced: a failed folder flush only means a crash may still
  // bring the old one back. Reporting a failed replace would make callers
  // undo a save that took place.
  if (auto synced = fs.sync_directory(folder); !synced) {
    log_line(logtext::core::kSavedNotDurable, path_text(target), synced.error().text());
  }
  return {};
}

Result<void> keep_copy(FileSystem& fs, const std::filesystem::path& from,
                       const std::filesystem::path& to) {
  Result<void> linked = fs.link(from, to);
  if (linked || linked.error().code() != ErrorCode::kUnsupported) return linked;
  Result<std::string> bytes = fs.read_file(from);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  const std::filesystem::path temp = temp_path_for(to);
  Result<std::unique_ptr<WritableFile>> file = fs.create(temp, CreateMode::kTruncate);
  if (!file) return std::unexpected(std::move(file.error()));
  Result<void> done = (*file)->write(*bytes);
  if (done) done = (*file)->flush();
  if (done) done = (*file)->close();
  file->reset();
  if (done) done = fs.rename_new(temp, to);
  if (!done) (void)fs.remove(temp);
  return done;
}

}  // namespace tw::files
