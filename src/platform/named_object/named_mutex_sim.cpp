/*
 * Models named mutexes as lock files, where a held flock, not the file's presence, means that the
 * mutex exists. Creation takes the lock without waiting and moves the descriptor into the
 * NamedMutex; closing that descriptor gives the lock up. Opening only probes: it tries the same
 * lock and reads a refusal as existence. Both hold the folder's gate lock while they touch the
 * object's file.
 */
#include "platform/named_object/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "platform/detail/state.h"
#include "platform/sim_folder/sim_folder.h"

namespace tw::platform {
namespace {

constexpr std::string_view kFolderName = "objects";

std::uint32_t code_for_errno(int err) {
  return err == EACCES || err == EPERM || err == EROFS ? kErrorAccessDenied : kErrorPathNotFound;
}

// With no live simulation state there is nothing to inject, and creation goes ahead.
std::optional<std::uint32_t> injected_failure() {
  detail::State* s = detail::live_state();
  if (s == nullptr) return std::nullopt;
  std::lock_guard lock(s->mutex);
  return detail::take_code_failure(*s, sim::Api::kCreateNamedObject);
}

// Closes the descriptor on every early return; release() hands it on and leaves -1, which the
// destructor skips.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Creating and probing go through this gate, so a probe's brief hold of the
// object's lock never makes a concurrent creation think the object exists.
class Gate {
 public:
  explicit Gate(const std::filesystem::path& folder)
      : fd_(::open((folder / ".gate").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // Waits for its turn; the lock goes when fd_ closes at the end of the caller's scope.
    if (fd_.get() >= 0) ::flock(fd_.get(), LOCK_EX);
  }

 private:
  Fd fd_;
};

// Without `create` this only builds the path and cannot report a failure.
SysResult<std::filesystem::path> lock_folder(bool create) {
  const auto folder = simulation_folder() / kFolderName;
  if (create) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return sys_fail(code_for_errno(ec.value()));
  }
  return folder;
}

}  // namespace

NamedMutex::NamedMutex(NamedMutex&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

NamedMutex& NamedMutex::operator=(NamedMutex&& other) noexcept {
  if (this != &other) {
    // The mutex held so far is given up before the other one is taken over.
    if (native_ >= 0) ::close(static_cast<int>(native_));
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

NamedMutex::~NamedMutex() {
  if (native_ >= 0) ::close(static_cast<int>(native_));
}

void NamedMutex::keep_until_exit() && {
  // The descriptor stays open until the process ends; the system then drops
  // the lock.
  native_ = -1;
}

// "a/b" becomes "a%2Fb.lock". A leading dot is escaped too, so no object name can produce ".gate",
// and "%" itself becomes "%25", which keeps different names in different files.
std::string named_object_file_name(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       u == '-' || u == '_' || (u == '.' && !out.empty());
    if (plain) {
      out += c;
    } else {
      out += fmt::format("%{:02X}", u);
    }
  }
  return out + ".lock";
}

SysResult<NamedMutex> create_named_mutex(std::string_view name) {
  if (auto code = injected_failure()) return sys_fail(*code);
  auto folder = lock_folder(true);
  if (!folder) return std::unexpected(folder.error());
  Gate gate(*folder);
  Fd fd(
      ::open((*folder / named_object_file_name(name)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (fd.get() < 0) return sys_fail(code_for_errno(errno));
  // flock belongs to the open file description, so a second creation in the same process is
  // refused just like one from another process.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return sys_fail(errno == EWOULDBLOCK ? kErrorAlreadyExists : code_for_errno(errno));
  }
  return NamedMutex(fd.release());
}

SysResult<void> open_named_mutex(std::string_view name) {
  auto folder = lock_folder(false);
  if (!folder) return std::unexpected(folder.error());
  const auto path = *folder / named_object_file_name(name);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return sys_fail(kErrorFileNotFound);
  // Declared before `fd`, so it is destroyed after it: the probe's lock is gone before the next
  // creation gets through the gate.
  Gate gate(*folder);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return sys_fail(errno == ENOENT ? kErrorFileNotFound : code_for_errno(errno));
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return {};
    return sys_fail(code_for_errno(errno));
  }
  // Getting the lock means that nobody holds it. The file is a leftover, as closing a mutex does
  // not delete it.
  return sys_fail(kErrorFileNotFound);
}

}  // namespace tw::platform
