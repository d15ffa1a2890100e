/*
 * Implements the system helpers with Win32 calls. A WakeSource carries its event handle as an int,
 * which handle_of turns back for each call. run_case_in_child starts this program again, waits
 * without a limit and gives the exit code that ended_by_access_violation compares.
 */
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/contract/support/contract_system.h"
#include "platform/text/utf16.h"

namespace tw::platform::contract {

namespace {

// Widening through intptr_t sign-extends the int, which is how Windows expects a 32-bit handle
// value to be made 64 bits wide.
HANDLE handle_of(int descriptor) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor));
}

}  // namespace

// Kernel handles keep their value in 32 bits.
WakeSource::WakeSource()
    : descriptor_(static_cast<int>(
          reinterpret_cast<std::intptr_t>(::CreateEventW(nullptr, TRUE, FALSE, nullptr)))) {}

WakeSource::~WakeSource() {
  if (descriptor_ > 0) ::CloseHandle(handle_of(descriptor_));
}

void WakeSource::signal() {
  (void)::SetEvent(handle_of(descriptor_));
}

void WakeSource::drain() {
  (void)::ResetEvent(handle_of(descriptor_));
}

int run_case_in_child(std::string_view test_name) {
  std::vector<wchar_t> program(32768);
  const DWORD length =
      ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  // When the path is too long, GetModuleFileNameW gives the buffer's size, so equality already
  // means a truncated path.
  if (length == 0 || length >= program.size()) return -1;
  // Test names are ASCII.
  std::wstring command = L"\"" + std::wstring(program.data(), length) + L"\" --gtest_filter=";
  command.append(test_name.begin(), test_name.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(program.data(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &child)) {
    return -1;
  }
  ::CloseHandle(child.hThread);
  DWORD code = 0;
  const bool ended = ::WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hProcess);
  // The unsigned code passes through int: 0xC0000005 becomes -1073741819, and
  // ended_by_access_violation casts it back before comparing.
  return ended ? static_cast<int>(code) : -1;
}

std::string test_program_path() {
  std::vector<wchar_t> program(32768);
  const DWORD length =
      ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  if (length == 0 || length >= program.size()) return {};
  return to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(program.data()), length));
}

bool ended_by_access_violation(int exit_status) {
  return static_cast<DWORD>(exit_status) == EXCEPTION_ACCESS_VIOLATION;
}

bool interrupt_self() {
  // Group 0 addresses every process that shares this console, not this one alone.
  if (::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return true;
  // A run without a console of its own (standard streams into pipes) gets
  // one to send through.
  // Its window is hidden at once so the input cases' clicks cannot reach it.
  (void)::FreeConsole();
  // A process can have only one console, so this would fail if the old one had not been freed
  // first.
  if (!::AllocConsole()) return false;
  if (HWND window = ::GetConsoleWindow()) (void)::ShowWindow(window, SW_HIDE);
  return ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}

}  // namespace tw::platform::contract
