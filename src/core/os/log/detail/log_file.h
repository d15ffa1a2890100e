// The log's append-only file handle, shared by the writer thread and the
// direct append of crash lines. Errors of writes are ignored by design.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "core/base/error/error.h"

namespace tw::log::detail {

// An open file in append mode (a file descriptor, or a Windows handle);
// closed when destroyed.
class LogFile {
 public:
  // The system's handle; -1 is none on both systems.
  using Native = std::intptr_t;

  LogFile() = default;
  explicit LogFile(Native handle) : handle_(handle) {}
  LogFile(LogFile&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  LogFile& operator=(LogFile&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile() { close(); }

  bool is_open() const { return handle_ != -1; }
  void close();
  // The size of the open file, or nothing when the system cannot tell.
  std::optional<std::uint64_t> size() const;
  // Writes all of `bytes`; a failure is ignored (a log never fails its caller).
  void write_all(std::string_view bytes) const;

 private:
  Native handle_ = -1;
};

// Opens `path` for appending, creating it when missing (kIo with the
// system's text otherwise).
[[nodiscard]] Result<LogFile> open_for_append(const std::filesystem::path& path);

}  // namespace tw::log::detail
