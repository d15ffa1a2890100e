// The own process's token privileges and the machine's sleep request:
// OpenProcessToken, LookupPrivilegeValue, AdjustTokenPrivileges for one
// privilege (and putting the previous state back), SetSuspendState.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::platform {

inline constexpr std::uint32_t kTokenAdjustPrivileges = 0x0020;
inline constexpr std::uint32_t kTokenQuery = 0x0008;
inline constexpr std::uint32_t kSePrivilegeEnabled = 0x0002;
inline constexpr std::string_view kShutdownPrivilege = "SeShutdownPrivilege";

struct Token {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A privilege's identifier on the local system.
struct Luid {
  std::uint64_t value = 0;
  friend bool operator==(const Luid&, const Luid&) = default;
};

// What a privilege change replaced: empty (count 0) when nothing changed.
struct PrivilegeState {
  std::uint32_t count = 0;
  Luid luid{};
  std::uint32_t attributes = 0;
};

struct AdjustResult {
  PrivilegeState previous{};
  // The call succeeded but the account does not hold the privilege
  // (ERROR_NOT_ALL_ASSIGNED, 1300).
  bool not_all_assigned = false;
};

// Opens this process's token with `access`; close it with close_token.
[[nodiscard]] Result<Token> open_process_token(std::uint32_t access);
void close_token(Token token);
[[nodiscard]] Result<Luid> lookup_privilege_value(std::string_view name);
// Sets one privilege's attributes (kSePrivilegeEnabled or 0).
[[nodiscard]] Result<AdjustResult> adjust_token_privilege(Token token, Luid luid,
                                                          std::uint32_t attributes);
// Puts back a state adjust_token_privilege returned; nothing for count 0.
[[nodiscard]] Result<void> restore_token_privileges(Token token, const PrivilegeState& previous);

// Asks the machine to sleep (or hibernate) and returns once it has woken;
// fails when the shutdown privilege is not enabled.
[[nodiscard]] Result<void> set_suspend_state(bool hibernate, bool force, bool disable_wake_events);

}  // namespace tw::platform
