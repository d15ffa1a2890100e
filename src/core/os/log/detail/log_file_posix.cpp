#include "core/os/log/detail/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "core/os/files/path_text.h"

namespace tw::log::detail {

namespace {

int fd_of(LogFile::Native handle) {
  return static_cast<int>(handle);
}

}  // namespace

void LogFile::close() {
  if (is_open()) ::close(fd_of(handle_));
  handle_ = -1;
}

std::optional<std::uint64_t> LogFile::size() const {
  struct stat st {};
  if (::fstat(fd_of(handle_), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

void LogFile::write_all(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_of(handle_), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

Result<LogFile> open_for_append(const std::filesystem::path& path) {
  // Owner only: lines carry window titles and program paths of the user's work.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return fail(ErrorCode::kIo,
                fmt::format("打开 {} 失败: {}", files::path_text(path), std::strerror(errno)));
  }
  return LogFile(fd);
}

}  // namespace tw::log::detail
