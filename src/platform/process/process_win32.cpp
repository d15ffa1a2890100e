#include "platform/process/process.h"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>

#include "core/os/location/environment.h"
#include "platform/com/com.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {

using detail::from_wide;
using detail::to_wide;
using detail::UniqueHandle;

namespace {

// A missing process is ERROR_INVALID_PARAMETER to OpenProcess.
std::unexpected<Error> process_failure(DWORD error) {
  ErrorCode code = ErrorCode::kIo;
  if (error == ERROR_INVALID_PARAMETER || error == ERROR_FILE_NOT_FOUND ||
      error == ERROR_PATH_NOT_FOUND) {
    code = ErrorCode::kNotFound;
  }
  return std::unexpected(detail::system_failure(code, error));
}

Result<UniqueHandle> open_process(std::uint32_t pid, DWORD access) {
  UniqueHandle h(::OpenProcess(access, FALSE, pid));
  if (!h) return process_failure(::GetLastError());
  return h;
}

Result<bool> token_elevated(HANDLE process) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) return process_failure(::GetLastError());
  const UniqueHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) {
    return process_failure(::GetLastError());
  }
  return elevation.TokenIsElevated != 0;
}

// A whole path from a call that fills `buffer` and says in `size` how much
// it wrote, failing when the buffer is too small.
template <typename Query>
Result<std::string> query_path(Query query) {
  // Paths reach 32767 units with the long-path prefix.
  for (DWORD room = MAX_PATH; room <= 32768; room *= 2) {
    std::wstring buffer(room, L'\0');
    DWORD size = room;
    if (query(buffer.data(), size)) {
      buffer.resize(size);
      return from_wide(buffer);
    }
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return process_failure(::GetLastError());
  }
  return process_failure(ERROR_INSUFFICIENT_BUFFER);
}

// The pieces of a preferred-languages list: texts ended by a zero, the list
// by an empty one.
std::vector<std::string> split_multi_string(std::wstring_view list) {
  std::vector<std::string> out;
  while (!list.empty() && list.front() != L'\0') {
    const std::size_t end = std::min(list.find(L'\0'), list.size());
    out.push_back(from_wide(list.substr(0, end)));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return out;
}

// The start information with the parent process put in, for a start under
// another process.
class ParentAttribute {
 public:
  Result<void> init(HANDLE parent) {
    parent_ = parent;
    SIZE_T size = 0;
    (void)::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    buffer_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
      return detail::fail_last(ErrorCode::kIo);
    }
    list_ = list;
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS, &parent_,
                                     sizeof parent_, nullptr, nullptr)) {
      return detail::fail_last(ErrorCode::kIo);
    }
    return {};
  }
  ~ParentAttribute() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  HANDLE parent_ = nullptr;
  std::vector<unsigned char> buffer_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

std::uint32_t current_process_id() {
  return ::GetCurrentProcessId();
}

std::vector<std::string> process_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Out of memory: the code page's form is better than none.
    if (argc < 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i) out.push_back(from_wide(wide[i]));
  ::LocalFree(wide);
  return out;
}

std::string current_exe_path() {
  // GetModuleFileNameW cuts without failing: a full buffer means try larger.
  for (DWORD room = MAX_PATH; room <= 32768; room *= 2) {
    std::wstring buffer(room, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), room);
    if (n == 0) return {};
    if (n < room) return from_wide(std::wstring_view(buffer.data(), n));
  }
  return {};
}

Result<std::string> process_image_path(std::uint32_t pid) {
  auto process = open_process(pid, PROCESS_QUERY_LIMITED_INFORMATION);
  if (!process) return std::unexpected(std::move(process.error()));
  return query_path([&](wchar_t* buffer, DWORD& size) {
    return ::QueryFullProcessImageNameW(process->get(), 0, buffer, &size) != 0;
  });
}

Result<bool> process_elevated(std::uint32_t pid) {
  auto process = open_process(pid, PROCESS_QUERY_LIMITED_INFORMATION);
  if (!process) return std::unexpected(std::move(process.error()));
  return token_elevated(process->get());
}

bool process_running(std::uint32_t pid) {
  if (pid == 0) return false;
  const UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  // A process we may not open still runs.
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

bool own_process_elevated() {
  // Read once: elevation does not change while a process runs.
  static const bool elevated = token_elevated(::GetCurrentProcess()).value_or(false);
  return elevated;
}

std::vector<ProcessEntry> process_snapshot() {
  std::vector<ProcessEntry> out;
  const UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return out;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    const std::wstring_view file(entry.szExeFile, ::wcsnlen(entry.szExeFile, MAX_PATH));
    out.push_back({entry.th32ProcessID, from_wide(file, MAX_PATH)});
  }
  return out;
}

std::optional<std::string> environment_variable(std::string_view name) {
  return location::process_environment()(name);
}

std::uint32_t expand_environment_strings(const std::u16string& text, std::span<char16_t> buffer) {
  return ::ExpandEnvironmentStringsW(reinterpret_cast<const wchar_t*>(text.c_str()),
                                     reinterpret_cast<wchar_t*>(buffer.data()),
                                     static_cast<DWORD>(buffer.size()));
}

std::vector<std::string> preferred_ui_languages() {
  ULONG count = 0;
  ULONG size = 0;
  if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
    return {};
  }
  std::wstring list(size, L'\0');
  if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) return {};
  return split_multi_string(list);
}

Result<std::uint32_t> create_process(const ProcessStart& start) {
  const std::wstring application = to_wide(start.application);
  // CreateProcessW may write into the command line.
  std::wstring command_line = to_wide(start.command_line);
  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof info;
  info.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
  info.StartupInfo.wShowWindow = static_cast<WORD>(start.show_window);
  DWORD flags = start.creation_flags;
  UniqueHandle parent;
  ParentAttribute attribute;
  if (start.parent_pid != 0) {
    auto opened = open_process(start.parent_pid, PROCESS_CREATE_PROCESS);
    if (!opened) return std::unexpected(std::move(opened.error()));
    parent = std::move(*opened);
    if (auto made = attribute.init(parent.get()); !made) {
      return std::unexpected(std::move(made.error()));
    }
    info.lpAttributeList = attribute.list();
    flags |= EXTENDED_STARTUPINFO_PRESENT;
  }
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), command_line.data(),
                        nullptr, nullptr, FALSE, flags, nullptr, nullptr, &info.StartupInfo,
                        &process)) {
    return process_failure(::GetLastError());
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<std::uint32_t>(process.dwProcessId);
}

Result<void> shell_execute(std::string_view verb, std::string_view file,
                           std::string_view parameters, std::uint32_t show) {
  // The shell may hand the verb to an extension that needs COM on this thread.
  const ComScope com(ComApartment::kSingleThreaded);
  const std::wstring wide_verb = to_wide(verb);
  const std::wstring wide_file = to_wide(file);
  const std::wstring wide_parameters = to_wide(parameters);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // Returns once the start is done, with no dialog of the shell's own.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = wide_verb.empty() ? nullptr : wide_verb.c_str();
  info.lpFile = wide_file.c_str();
  info.lpParameters = wide_parameters.empty() ? nullptr : wide_parameters.c_str();
  info.nShow = static_cast<int>(show);
  if (::ShellExecuteExW(&info) == 0) return process_failure(::GetLastError());
  return {};
}

}  // namespace tw::platform
