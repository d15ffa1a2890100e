#include "core/config/secret/key_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace tw::secret {

namespace {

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

std::string errno_text(int err) {
  return std::strerror(err);
}

std::unexpected<Error> io_error(std::string_view what, const std::filesystem::path& path, int err) {
  return fail(ErrorCode::kIo, fmt::format("{} {}: {}", what, path.string(), errno_text(err)));
}

std::unexpected<Error> untrusted(const std::filesystem::path& path, std::string_view why) {
  return fail(ErrorCode::kNotFound, fmt::format("key file {} {}", path.string(), why));
}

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

// Writes `key` to a fresh private file beside `path` and returns its name.
Result<std::filesystem::path> write_temp_key(const std::filesystem::path& path, const Key& key) {
  std::filesystem::path temp = path;
  temp += fmt::format(".tmp-{}-{:08x}", ::getpid(), randombytes_random());
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.ok()) return io_error("cannot create", temp, errno);
  // The umask may only have narrowed 0600, but make the mode exact anyway.
  if (::fchmod(fd.get(), 0600) != 0 || !write_all(fd.get(), key.data(), kKeyBytes) ||
      ::fsync(fd.get()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return io_error("cannot write", temp, err);
  }
  return temp;
}

}  // namespace

Key::~Key() {
  sodium_memzero(bytes_.data(), bytes_.size());
}

Result<Key> Key::random() {
  if (sodium_init() < 0) return fail(ErrorCode::kInternal, "the crypto library cannot start");
  std::array<unsigned char, kKeyBytes> bytes{};
  crypto_secretbox_keygen(bytes.data());
  Key key(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

Result<Key> read_key_file(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd.ok()) {
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return untrusted(path, "does not exist");
    if (err == ELOOP) return untrusted(path, "is a symbolic link");
    return io_error("cannot open key file", path, err);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return io_error("cannot inspect key file", path, errno);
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
    if (n < 0) return io_error("cannot read key file", path, errno);
    if (n == 0) return untrusted(path, "is shorter than a key");
    got += static_cast<std::size_t>(n);
  }
  Key key(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

Result<Key> load_or_create_key_file(const std::filesystem::path& path) {
  Result<Key> existing = read_key_file(path);
  if (existing || existing.error().code() != ErrorCode::kNotFound) return existing;

  struct stat st {};
  const bool present = ::lstat(path.c_str(), &st) == 0;
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return io_error("cannot create folder", path.parent_path(), ec.value());
  }

  Result<Key> key = Key::random();
  if (!key) return key;
  Result<std::filesystem::path> temp = write_temp_key(path, *key);
  if (!temp) return std::unexpected(std::move(temp.error()));

  if (present) {
    // An untrusted key cannot protect anything: put a private one in its place.
    if (::rename(temp->c_str(), path.c_str()) != 0) {
      int err = errno;
      ::unlink(temp->c_str());
      return io_error("cannot replace key file", path, err);
    }
    return key;
  }
  // link() publishes the finished file exclusively: if another process made a
  // key first, its key wins and is the one to use.
  int rc = ::link(temp->c_str(), path.c_str());
  int err = errno;
  ::unlink(temp->c_str());
  if (rc == 0) return key;
  if (err == EEXIST) return read_key_file(path);
  return io_error("cannot create key file", path, err);
}

}  // namespace tw::secret
