// A FileSystem for tests that passes every call to the POSIX one and makes
// the n-th call of a chosen operation fail with a chosen errno, as a full
// disk or a locked file would. Tests run as root, so real permissions can't.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/os/files/file_system.h"

namespace tw::testing {

enum class FileOp {
  kRead,
  kCreateDirectories,
  kCreate,
  kWrite,
  kFlush,
  kRename,
  kLink,
  kDelete,
  kLock
};

class FailingFileSystem final : public files::FileSystem {
 public:
  explicit FailingFileSystem(files::FileSystem& inner = files::system_file_system())
      : inner_(inner) {}

  // Makes the n-th call (1-based, counted from now) of `op` fail with `err`.
  // Directory flushes count as kFlush, rename_new as kRename.
  void fail_nth(FileOp op, int n, int err = EIO) {
    counts_[op] = 0;
    plans_[op] = {n, err};
  }
  // How many calls of `op` were made since the last fail_nth of it.
  int calls(FileOp op) const {
    auto it = counts_.find(op);
    return it == counts_.end() ? 0 : it->second;
  }

  Result<files::FileStatus> status(const std::filesystem::path& path) override {
    return inner_.status(path);
  }
  Result<std::string> read_file(const std::filesystem::path& path) override {
    if (auto e = tick(FileOp::kRead)) return *e;
    return inner_.read_file(path);
  }
  Result<void> create_directories(const std::filesystem::path& path) override {
    if (auto e = tick(FileOp::kCreateDirectories)) return *e;
    return inner_.create_directories(path);
  }
  Result<std::unique_ptr<files::WritableFile>> create(const std::filesystem::path& path,
                                                      files::CreateMode mode) override {
    if (auto e = tick(FileOp::kCreate)) return *e;
    auto file = inner_.create(path, mode);
    if (!file) return file;
    return std::make_unique<File>(*this, std::move(*file));
  }
  Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (auto e = tick(FileOp::kRename)) return *e;
    return inner_.rename(from, to);
  }
  Result<void> rename_new(const std::filesystem::path& from,
                          const std::filesystem::path& to) override {
    if (auto e = tick(FileOp::kRename)) return *e;
    return inner_.rename_new(from, to);
  }
  Result<void> link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (auto e = tick(FileOp::kLink)) return *e;
    return inner_.link(from, to);
  }
  Result<void> remove(const std::filesystem::path& path) override {
    if (auto e = tick(FileOp::kDelete)) return *e;
    return inner_.remove(path);
  }
  Result<void> sync_directory(const std::filesystem::path& path) override {
    if (auto e = tick(FileOp::kFlush)) return *e;
    return inner_.sync_directory(path);
  }
  Result<std::unique_ptr<files::FileLock>> try_lock(const std::filesystem::path& path) override {
    if (auto e = tick(FileOp::kLock)) return *e;
    return inner_.try_lock(path);
  }

 private:
  class File final : public files::WritableFile {
   public:
    File(FailingFileSystem& fs, std::unique_ptr<files::WritableFile> inner)
        : fs_(fs), inner_(std::move(inner)) {}
    Result<void> write(std::string_view bytes) override {
      if (auto e = fs_.tick(FileOp::kWrite)) return *e;
      return inner_->write(bytes);
    }
    Result<void> flush() override {
      if (auto e = fs_.tick(FileOp::kFlush)) return *e;
      return inner_->flush();
    }
    Result<void> close() override { return inner_->close(); }

   private:
    FailingFileSystem& fs_;
    std::unique_ptr<files::WritableFile> inner_;
  };

  struct Plan {
    int n = 0;
    int err = EIO;
  };

  std::optional<std::unexpected<Error>> tick(FileOp op) {
    int count = ++counts_[op];
    auto it = plans_.find(op);
    if (it == plans_.end() || it->second.n != count) return std::nullopt;
    // ENOTSUP stands for an operation the file system lacks.
    const ErrorCode code = it->second.err == ENOTSUP ? ErrorCode::kUnsupported : ErrorCode::kIo;
    return std::unexpected(Error(code, std::strerror(it->second.err)));
  }

  files::FileSystem& inner_;
  std::map<FileOp, int> counts_;
  std::map<FileOp, Plan> plans_;
};

}  // namespace tw::testing
