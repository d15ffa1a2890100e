#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "core/config/secret/detail/key_store.h"
#include "core/config/secret/key_file.h"

namespace tw::secret {

namespace {

using detail::io_error;
using detail::untrusted;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Writes all of `len` bytes; false with errno set on failure.
bool write_all(int fd, const unsigned char* data, std::size_t len) {
  while (len > 0) {
    ssize_t n = ::write(fd, data, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    len -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result<Key> read_key_file(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return untrusted(path, "does not exist");
    if (err == ELOOP) return untrusted(path, "is a symbolic link");
    return io_error("cannot open key file", path, std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    return io_error("cannot inspect key file", path, std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return untrusted(path, "is not a regular file");
  if (st.st_uid != ::geteuid()) return untrusted(path, "belongs to another user");
  if ((st.st_mode & 0077) != 0) {
    return untrusted(path, fmt::format("has mode {:04o}, open to other users", st.st_mode & 07777));
  }
  if (st.st_size != static_cast<off_t>(kKeyBytes)) {
    return untrusted(path, fmt::format("holds {} bytes, not {}", st.st_size, kKeyBytes));
  }
  std::array<unsigned char, kKeyBytes> bytes{};
  std::size_t got = 0;
  while (got < kKeyBytes) {
    ssize_t n = ::read(fd.get(), bytes.data() + got, kKeyBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return io_error("cannot read key file", path, std::strerror(errno));
    if (n == 0) return untrusted(path, "is shorter than a key");
    got += static_cast<std::size_t>(n);
  }
  Key key(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

namespace detail {

bool key_file_present(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

Result<std::filesystem::path> write_private_key_file(const std::filesystem::path& path,
                                                     const Key& key) {
  std::filesystem::path temp = path;
  temp += fmt::format(".tmp-{}-{:08x}", ::getpid(), randombytes_random());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.ok()) return io_error("cannot create", temp, std::strerror(errno));
  // The umask may only have narrowed 0600, but make the mode exact anyway.
  if (::fchmod(fd.get(), 0600) != 0 || !write_all(fd.get(), key.data(), kKeyBytes) ||
      ::fsync(fd.get()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return io_error("cannot write", temp, std::strerror(err));
  }
  return temp;
}

Result<bool> publish_key_file(const std::filesystem::path& temp, const std::filesystem::path& path,
                              Publish how) {
  if (how == Publish::kReplace) {
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      int err = errno;
      ::unlink(temp.c_str());
      return io_error("cannot replace key file", path, std::strerror(err));
    }
    return true;
  }
  // link() publishes the finished file only where no name is yet.
  int rc = ::link(temp.c_str(), path.c_str());
  int err = errno;
  ::unlink(temp.c_str());
  if (rc == 0) return true;
  if (err == EEXIST) return false;
  return io_error("cannot create key file", path, std::strerror(err));
}

}  // namespace detail

}  // namespace tw::secret
