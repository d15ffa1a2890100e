// The file operations of the configuration family behind one interface, so
// tests can make any step fail: the system's here (file_system_posix.cpp,
// file_system_win32.cpp), a failing double in tests/support. Error messages
// are the system's own text (strerror, FormatMessage); callers add the path.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::files {

// An open file being written; closed (without flushing) when destroyed.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Appends all of `bytes`.
  [[nodiscard]] virtual Result<void> write(std::string_view bytes) = 0;
  // Flushes the file's data to disk (fsync, FlushFileBuffers).
  [[nodiscard]] virtual Result<void> flush() = 0;
  // Closes the file; a later write fails.
  [[nodiscard]] virtual Result<void> close() = 0;
};

// An exclusive lock (flock, LockFileEx); released when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class CreateMode : std::uint8_t {
  kTruncate,   // create, or empty an existing file
  kExclusive,  // create; kIo with the system's text when the name exists (is_already_exists)
};

struct FileStatus {
  bool directory = false;
  std::uint64_t size = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The metadata of `path` (links followed); kNotFound when it is missing.
  [[nodiscard]] virtual Result<FileStatus> status(const std::filesystem::path& path) = 0;
  // The whole file's bytes; kNotFound when missing, kIo otherwise.
  [[nodiscard]] virtual Result<std::string> read_file(const std::filesystem::path& path) = 0;
  // Creates `path` and its missing ancestors; an existing folder is success.
  [[nodiscard]] virtual Result<void> create_directories(const std::filesystem::path& path) = 0;
  // Opens `path` for writing by `mode`.
  [[nodiscard]] virtual Result<std::unique_ptr<WritableFile>> create(
      const std::filesystem::path& path, CreateMode mode) = 0;
  // Renames `from` over `to`, replacing a file there. On Windows a target
  // that a reader holds open is retried for up to kSharingRetry.
  [[nodiscard]] virtual Result<void> rename(const std::filesystem::path& from,
                                            const std::filesystem::path& to) = 0;
  // Renames `from` to `to` only while no file is named `to`: the
  // is_already_exists error otherwise, and `from` stays.
  [[nodiscard]] virtual Result<void> rename_new(const std::filesystem::path& from,
                                                const std::filesystem::path& to) = 0;
  // Gives the file at `from` the second name `to` (a hard link), never
  // replacing a file there (is_already_exists); kUnsupported where the file
  // system cannot link it.
  [[nodiscard]] virtual Result<void> link(const std::filesystem::path& from,
                                          const std::filesystem::path& to) = 0;
  // Deletes the file at `path`.
  [[nodiscard]] virtual Result<void> remove(const std::filesystem::path& path) = 0;
  // Flushes a folder's entries to disk, so a rename in it survives a crash.
  // On Windows the rename writes through already and this does nothing.
  [[nodiscard]] virtual Result<void> sync_directory(const std::filesystem::path& path) = 0;
  // Takes the exclusive lock of `path` (created when missing) without waiting:
  // nullptr while another holder has it.
  [[nodiscard]] virtual Result<std::unique_ptr<FileLock>> try_lock(
      const std::filesystem::path& path) = 0;
};

// How long a Windows rename waits for readers that hold the target open
// without delete sharing (an editor, a virus scanner) before it fails.
inline constexpr std::chrono::milliseconds kSharingRetry{2000};

// True for the error of an exclusive create that found the name taken.
bool is_already_exists(const Error& error);

// The process's own file system; stateless, shared by every caller.
FileSystem& system_file_system();

}  // namespace tw::files
