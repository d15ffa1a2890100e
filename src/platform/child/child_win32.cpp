#include <windows.h>

#include <mutex>

#include <fmt/format.h>

#include "core/base/argv/quote.h"
#include "platform/child/child.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

using detail::UniqueHandle;

bool same_name(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment block with `overrides` set (names compared
// without regard to case, as Windows does).
std::wstring environment_with(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::pair<std::wstring, std::wstring>> set;
  for (const auto& [k, v] : overrides) set.emplace_back(detail::to_wide(k), detail::to_wide(v));
  std::wstring block;
  if (wchar_t* own = ::GetEnvironmentStringsW()) {
    for (const wchar_t* e = own; *e != L'\0'; e += std::wcslen(e) + 1) {
      const std::wstring_view entry(e);
      // Entries such as "=C:=C:\\" start with '=': their name runs past it.
      const auto equals = entry.find(L'=', 1);
      const std::wstring_view name = entry.substr(0, equals);
      bool replaced = false;
      for (const auto& [k, v] : set) replaced = replaced || same_name(k, name);
      if (!replaced) block.append(entry).push_back(L'\0');
    }
    ::FreeEnvironmentStringsW(own);
  }
  for (const auto& [k, v] : set) block.append(k).append(L"=").append(v).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

class Win32Child final : public Child {
 public:
  Win32Child(UniqueHandle process, std::uint32_t pid, UniqueHandle output)
      : process_(std::move(process)), pid_(pid), output_(std::move(output)) {}
  ~Win32Child() override {
    end();
    (void)wait_exit(std::chrono::milliseconds::max());
  }

  std::uint32_t pid() const override { return pid_; }

  std::optional<ChildExit> wait_exit(std::chrono::milliseconds limit) override {
    const DWORD wait =
        limit == std::chrono::milliseconds::max()
            ? INFINITE
            : static_cast<DWORD>(std::min<std::int64_t>(limit.count(), INFINITE - 1));
    if (::WaitForSingleObject(process_.get(), wait) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    if (!::GetExitCodeProcess(process_.get(), &code)) return ChildExit{-1};
    return ChildExit{static_cast<int>(code)};
  }

  void end() override {
    // The handle keeps the id this child's until it is closed.
    if (::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(process_.get(), 1);
    }
  }

  std::string read_output() override {
    std::lock_guard lock(output_mutex_);
    std::string out;
    if (!output_) return out;
    char buffer[4096];
    DWORD n = 0;
    while (::ReadFile(output_.get(), buffer, sizeof buffer, &n, nullptr) && n > 0) {
      out.append(buffer, n);
    }
    output_.reset();
    return out;
  }

 private:
  UniqueHandle process_;
  const std::uint32_t pid_;
  std::mutex output_mutex_;
  UniqueHandle output_;
};

}  // namespace

Result<std::unique_ptr<Child>> spawn_child(const ChildStart& start) {
  if (start.argv.empty() || start.argv.front().empty()) {
    return fail(ErrorCode::kInvalidArgument, "a child needs a program to run");
  }
  std::wstring command_line = detail::to_wide(argv::join_arguments(start.argv));
  std::wstring environment = environment_with(start.env);

  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof info;
  UniqueHandle read_end;
  UniqueHandle write_end;
  // Only the pipe's end is inherited, not every inheritable handle we hold.
  std::vector<char> attributes;
  HANDLE inherited[1] = {};
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW;
  if (start.capture_output) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    if (!::CreatePipe(&r, &w, &sa, 0)) return detail::fail_last(ErrorCode::kIo);
    read_end = UniqueHandle(r);
    write_end = UniqueHandle(w);
    ::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
    info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    info.StartupInfo.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    info.StartupInfo.hStdOutput = w;
    info.StartupInfo.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
      return detail::fail_last(ErrorCode::kIo);
    }
    inherited[0] = w;
    if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                     sizeof inherited, nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list);
      return detail::fail_last(ErrorCode::kIo);
    }
    info.lpAttributeList = list;
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  PROCESS_INFORMATION process{};
  const BOOL made =
      ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, start.capture_output, flags,
                       environment.data(), nullptr, &info.StartupInfo, &process);
  const DWORD error = ::GetLastError();
  if (info.lpAttributeList != nullptr) ::DeleteProcThreadAttributeList(info.lpAttributeList);
  if (!made) {
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return std::unexpected(
        detail::system_failure(missing ? ErrorCode::kNotFound : ErrorCode::kIo, error));
  }
  ::CloseHandle(process.hThread);
  write_end.reset();
  return std::make_unique<Win32Child>(UniqueHandle(process.hProcess),
                                      static_cast<std::uint32_t>(process.dwProcessId),
                                      std::move(read_end));
}

}  // namespace tw::platform
