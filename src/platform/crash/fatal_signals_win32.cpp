#include "platform/crash/fatal_signals.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/base/clock/clock.h"
#include "core/os/crash/fault_line.h"
#include "core/os/files/path_text.h"
#include "core/os/log/timestamp.h"

namespace tw::platform {
namespace {

using crash::FaultRecord;
using crash::format_fault_line;
using crash::kFaultLineCapacity;

// Written at install, read by the filter, which must not allocate: the
// heap may be what broke.
std::array<wchar_t, 4096> g_log_path{};
std::array<wchar_t, 1024> g_module_wide{};
std::array<char, 1024 * 3> g_module_utf8{};

void write_all(HANDLE file, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    if (!::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) || written == 0) {
      return;
    }
    data += written;
    size -= written;
  }
}

// The module that holds `address`, as the record's path and base.
void find_module(FaultRecord& record) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(record.address), &module)) {
    return;
  }
  const DWORD units =
      ::GetModuleFileNameW(module, g_module_wide.data(), static_cast<DWORD>(g_module_wide.size()));
  if (units == 0) return;
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, g_module_wide.data(), static_cast<int>(units),
                                          g_module_utf8.data(),
                                          static_cast<int>(g_module_utf8.size()), nullptr, nullptr);
  if (bytes <= 0) return;
  record.module_path = std::string_view(g_module_utf8.data(), static_cast<std::size_t>(bytes));
  record.module_base = reinterpret_cast<std::uintptr_t>(module);
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* info) {
  FaultRecord record;
  const FaultRecord* known = nullptr;
  if (info != nullptr && info->ExceptionRecord != nullptr) {
    record.code = static_cast<std::uint32_t>(info->ExceptionRecord->ExceptionCode);
    record.address = reinterpret_cast<std::uintptr_t>(info->ExceptionRecord->ExceptionAddress);
    find_module(record);
    known = &record;
  }

  // Stamp, space, line, line end: the shape of every log line.
  std::array<char, kLogTimestampSize + 1 + kFaultLineCapacity + 1> line{};
  write_log_timestamp(real_clock().local_now(),
                      std::span<char, kLogTimestampSize>(line.data(), kLogTimestampSize));
  line[kLogTimestampSize] = ' ';
  char* text = line.data() + kLogTimestampSize + 1;
  std::size_t size =
      format_fault_line(known, std::span<char, kFaultLineCapacity>(text, kFaultLineCapacity));
  text[size++] = '\n';

  if (g_log_path[0] != L'\0') {
    const HANDLE log = ::CreateFileW(g_log_path.data(), FILE_APPEND_DATA,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log != INVALID_HANDLE_VALUE) {
      write_all(log, line.data(), kLogTimestampSize + 1 + size);
      ::CloseHandle(log);
    }
  }
  const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  if (err != nullptr && err != INVALID_HANDLE_VALUE) write_all(err, text, size);

  // Ends the process with the exception's code, without the system's crash
  // dialog.
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

Result<void> install_fatal_signal_handlers(const std::filesystem::path& log_path) {
  const std::wstring& path = log_path.native();
  if (path.size() >= g_log_path.size() || path.find(L'\0') != std::wstring::npos) {
    return fail(ErrorCode::kInvalidArgument,
                "log path too long for the crash handler: " + files::path_text(log_path));
  }
  std::copy(path.begin(), path.end(), g_log_path.begin());
  g_log_path[path.size()] = L'\0';
  // Made now: the filter reads the local time through it, and may not
  // allocate.
  (void)real_clock();
  // Room for the filter when the fault is this thread's stack running out.
  ULONG guarantee = 64 * 1024;
  (void)::SetThreadStackGuarantee(&guarantee);
  (void)::SetUnhandledExceptionFilter(on_unhandled_exception);
  return {};
}

}  // namespace tw::platform
