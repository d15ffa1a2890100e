#include <windows.h>

#include <fmt/format.h>

#include "core/os/files/path_text.h"
#include "core/os/log/detail/log_file.h"
#include "core/os/windows_text.h"

namespace tw::log::detail {

namespace {

HANDLE handle_of(LogFile::Native native) {
  return reinterpret_cast<HANDLE>(native);
}

}  // namespace

void LogFile::close() {
  if (is_open()) ::CloseHandle(handle_of(handle_));
  handle_ = -1;
}

std::optional<std::uint64_t> LogFile::size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle_of(handle_), &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

void LogFile::write_all(std::string_view bytes) const {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(handle_of(handle_), bytes.data(), chunk, &written, nullptr) || written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

Result<LogFile> open_for_append(const std::filesystem::path& path) {
  // Append-only access makes every write land at the end, as O_APPEND does;
  // the log is renamed aside while other programs may be reading it.
  const HANDLE h = ::CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    return fail(ErrorCode::kIo, fmt::format("打开 {} 失败: {}", files::path_text(path),
                                            os::system_message(::GetLastError())));
  }
  return LogFile(reinterpret_cast<LogFile::Native>(h));
}

}  // namespace tw::log::detail
