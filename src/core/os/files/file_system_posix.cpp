#include "core/os/files/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace tw::files {

namespace {

std::unexpected<Error> os_error(int err) {
  return fail(err == ENOENT ? ErrorCode::kNotFound : ErrorCode::kIo, std::strerror(err));
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release_and_close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class PosixFile final : public WritableFile {
 public:
  explicit PosixFile(Fd fd) : fd_(std::move(fd)) {}

  Result<void> write(std::string_view bytes) override {
    if (fd_.get() < 0) return os_error(EBADF);
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return os_error(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
  }

  Result<void> flush() override {
    if (fd_.get() < 0) return os_error(EBADF);
    if (::fsync(fd_.get()) != 0) return os_error(errno);
    return {};
  }

  Result<void> close() override {
    if (fd_.get() < 0) return {};
    if (fd_.release_and_close() != 0) return os_error(errno);
    return {};
  }

 private:
  Fd fd_;
};

class PosixLock final : public FileLock {
 public:
  explicit PosixLock(Fd fd) : fd_(std::move(fd)) {}
  ~PosixLock() override { ::flock(fd_.get(), LOCK_UN); }

 private:
  Fd fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  Result<FileStatus> status(const std::filesystem::path& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return os_error(errno);
    return FileStatus{S_ISDIR(st.st_mode), static_cast<std::uint64_t>(st.st_size)};
  }

  Result<std::string> read_file(const std::filesystem::path& path) override {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return os_error(errno);
    std::string out;
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0)
      out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd.get(), buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        return os_error(errno);
      }
      if (n == 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }

  Result<void> create_directories(const std::filesystem::path& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return os_error(ec.value());
    return {};
  }

  Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path,
                                               CreateMode mode) override {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    flags |= mode == CreateMode::kExclusive ? O_EXCL : O_TRUNC;
    Fd fd(::open(path.c_str(), flags, 0666));
    if (fd.get() < 0) return os_error(errno);
    return std::make_unique<PosixFile>(std::move(fd));
  }

  Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return os_error(errno);
    return {};
  }

  Result<void> rename_new(const std::filesystem::path& from,
                          const std::filesystem::path& to) override {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // File systems without the flag still link atomically.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return os_error(errno);
    if (::link(from.c_str(), to.c_str()) != 0) return os_error(errno);
    if (::unlink(from.c_str()) != 0) return os_error(errno);
    return {};
  }

  Result<void> link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::link(from.c_str(), to.c_str()) == 0) return {};
    const int err = errno;
    if (err == EPERM || err == EXDEV || err == EMLINK || err == ENOTSUP) {
      return fail(ErrorCode::kUnsupported, std::strerror(err));
    }
    return os_error(err);
  }

  Result<void> remove(const std::filesystem::path& path) override {
    if (::unlink(path.c_str()) != 0) return os_error(errno);
    return {};
  }

  Result<void> sync_directory(const std::filesystem::path& path) override {
    Fd fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return os_error(errno);
    if (::fsync(fd.get()) != 0) return os_error(errno);
    return {};
  }

  Result<std::unique_ptr<FileLock>> try_lock(const std::filesystem::path& path) override {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) return os_error(errno);
    for (;;) {
      if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) break;
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return std::unique_ptr<FileLock>();
      return os_error(errno);
    }
    return std::make_unique<PosixLock>(std::move(fd));
  }
};

}  // namespace

bool is_already_exists(const Error& error) {
  return error.code() == ErrorCode::kIo && error.message() == std::strerror(EEXIST);
}

FileSystem& system_file_system() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace tw::files
