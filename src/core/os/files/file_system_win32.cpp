#include <windows.h>

#include <thread>
#include <utility>

#include "core/os/files/file_system.h"
#include "core/os/windows_text.h"

namespace tw::files {

namespace {

using os::system_error;

// Readers may keep reading and the file may be renamed or deleted under them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::chrono::milliseconds kSharingPoll{20};

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&&) = delete;
  ~Handle() { reset(); }
  HANDLE get() const { return h_; }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  bool release_and_close() { return ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0; }
  void reset() {
    if (ok()) ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE h_;
};

std::unexpected<Error> last_error() {
  return system_error(::GetLastError());
}

class WindowsFile final : public WritableFile {
 public:
  explicit WindowsFile(Handle h) : h_(std::move(h)) {}

  Result<void> write(std::string_view bytes) override {
    if (!h_.ok()) return system_error(ERROR_INVALID_HANDLE);
    while (!bytes.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD written = 0;
      if (!::WriteFile(h_.get(), bytes.data(), chunk, &written, nullptr)) return last_error();
      bytes.remove_prefix(written);
    }
    return {};
  }

  Result<void> flush() override {
    if (!h_.ok()) return system_error(ERROR_INVALID_HANDLE);
    if (!::FlushFileBuffers(h_.get())) return last_error();
    return {};
  }

  Result<void> close() override {
    if (!h_.ok()) return {};
    if (!h_.release_and_close()) return last_error();
    return {};
  }

 private:
  Handle h_;
};

class WindowsLock final : public FileLock {
 public:
  explicit WindowsLock(Handle h) : h_(std::move(h)) {}
  ~WindowsLock() override {
    OVERLAPPED whole{};
    ::UnlockFileEx(h_.get(), 0, MAXDWORD, MAXDWORD, &whole);
  }

 private:
  Handle h_;
};

// A reader that opened the target without delete sharing makes the
// replacement fail for as long as it keeps the file open.
bool held_by_reader(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION;
}

class WindowsFileSystem final : public FileSystem {
 public:
  Result<FileStatus> status(const std::filesystem::path& path) override {
    // Opening for no access at all reads the metadata of what a link points to.
    Handle h(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.ok()) return last_error();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info)) return last_error();
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return FileStatus{(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, size};
  }

  Result<std::string> read_file(const std::filesystem::path& path) override {
    Handle h(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return last_error();
    std::string out;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h.get(), &size) && size.QuadPart > 0) {
      out.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buf[1 << 16];
    for (;;) {
      DWORD n = 0;
      if (!::ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) return last_error();
      if (n == 0) break;
      out.append(buf, n);
    }
    return out;
  }

  Result<void> create_directories(const std::filesystem::path& path) override {
    if (path.empty()) return {};
    if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
    DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
      const DWORD attributes = ::GetFileAttributesW(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
      return system_error(error);
    }
    if (error != ERROR_PATH_NOT_FOUND) return system_error(error);
    const std::filesystem::path parent = path.parent_path();
    if (parent == path || parent.empty()) return system_error(error);
    if (auto made = create_directories(parent); !made) return made;
    if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
    error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return {};
    return system_error(error);
  }

  Result<std::unique_ptr<WritableFile>> create(const std::filesystem::path& path,
                                               CreateMode mode) override {
    const DWORD disposition = mode == CreateMode::kExclusive ? CREATE_NEW : CREATE_ALWAYS;
    Handle h(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return last_error();
    return std::make_unique<WindowsFile>(std::move(h));
  }

  Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    const auto deadline = std::chrono::steady_clock::now() + kSharingRetry;
    for (;;) {
      if (::MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
      }
      const DWORD error = ::GetLastError();
      if (!held_by_reader(error) || std::chrono::steady_clock::now() >= deadline) {
        return system_error(error);
      }
      std::this_thread::sleep_for(kSharingPoll);
    }
  }

  Result<void> rename_new(const std::filesystem::path& from,
                          const std::filesystem::path& to) override {
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return last_error();
    return {};
  }

  Result<void> link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return {};
    const DWORD error = ::GetLastError();
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
        error == ERROR_TOO_MANY_LINKS || error == ERROR_NOT_SAME_DEVICE) {
      return fail(ErrorCode::kUnsupported, os::system_message(error));
    }
    return system_error(error);
  }

  Result<void> remove(const std::filesystem::path& path) override {
    if (!::DeleteFileW(path.c_str())) return last_error();
    return {};
  }

  Result<void> sync_directory(const std::filesystem::path&) override { return {}; }

  Result<std::unique_ptr<FileLock>> try_lock(const std::filesystem::path& path) override {
    Handle h(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return last_error();
    OVERLAPPED whole{};
    if (!::LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &whole)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        return std::unique_ptr<FileLock>();
      }
      return system_error(error);
    }
    return std::make_unique<WindowsLock>(std::move(h));
  }
};

}  // namespace

bool is_already_exists(const Error& error) {
  return error.code() == ErrorCode::kIo &&
         (error.message() == os::system_message(ERROR_FILE_EXISTS) ||
          error.message() == os::system_message(ERROR_ALREADY_EXISTS));
}

FileSystem& system_file_system() {
  static WindowsFileSystem fs;
  return fs;
}

}  // namespace tw::files
