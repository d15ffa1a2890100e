#include "platform/power/power.h"

#include <windows.h>
// After windows.h, which it needs.
#include <powrprof.h>

#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

HANDLE handle_of(Token token) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(token.id));
}

LUID to_luid(Luid luid) {
  return LUID{static_cast<DWORD>(luid.value & 0xFFFFFFFFu),
              static_cast<LONG>(static_cast<std::uint32_t>(luid.value >> 32))};
}

Luid from_luid(const LUID& luid) {
  return Luid{(static_cast<std::uint64_t>(static_cast<std::uint32_t>(luid.HighPart)) << 32) |
              luid.LowPart};
}

// The codes the simulation gives for the same failures.
std::unexpected<Error> token_failure(DWORD error) {
  ErrorCode code = ErrorCode::kIo;
  if (error == ERROR_INVALID_HANDLE) code = ErrorCode::kInvalidArgument;
  if (error == ERROR_NO_SUCH_PRIVILEGE) code = ErrorCode::kNotFound;
  return std::unexpected(detail::system_failure(code, error));
}

}  // namespace

Result<Token> open_process_token(std::uint32_t access) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), access, &token)) {
    return token_failure(::GetLastError());
  }
  return Token{reinterpret_cast<std::uintptr_t>(token)};
}

void close_token(Token token) {
  if (token) ::CloseHandle(handle_of(token));
}

Result<Luid> lookup_privilege_value(std::string_view name) {
  LUID luid{};
  if (!::LookupPrivilegeValueW(nullptr, detail::to_wide(name).c_str(), &luid)) {
    return token_failure(::GetLastError());
  }
  return from_luid(luid);
}

Result<AdjustResult> adjust_token_privilege(Token token, Luid luid, std::uint32_t attributes) {
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Luid = to_luid(luid);
  wanted.Privileges[0].Attributes = attributes;
  TOKEN_PRIVILEGES previous{};
  DWORD size = 0;
  if (!::AdjustTokenPrivileges(handle_of(token), FALSE, &wanted, sizeof previous, &previous,
                               &size)) {
    return token_failure(::GetLastError());
  }
  // Success with ERROR_NOT_ALL_ASSIGNED: the account lacks the privilege.
  AdjustResult result;
  result.not_all_assigned = ::GetLastError() == ERROR_NOT_ALL_ASSIGNED;
  // The system lists only the privileges whose state changed.
  if (previous.PrivilegeCount > 0) {
    result.previous = {1, from_luid(previous.Privileges[0].Luid),
                       previous.Privileges[0].Attributes};
  }
  return result;
}

Result<void> set_suspend_state(bool hibernate, bool force, bool disable_wake_events) {
  if (!::SetSuspendState(hibernate, force, disable_wake_events)) {
    return token_failure(::GetLastError());
  }
  return {};
}

}  // namespace tw::platform
