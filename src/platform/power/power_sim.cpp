#include "platform/power/power.h"

#include <iterator>

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

using detail::state;

// Identifiers: the position in the token's privilege table, from 1.
Luid luid_of(const detail::State& s, std::string_view name) {
  const auto it = s.privileges.find(name);
  return Luid{static_cast<std::uint64_t>(std::distance(s.privileges.begin(), it)) + 1};
}

detail::PrivilegeRec* privilege_of(detail::State& s, Luid luid) {
  if (luid.value == 0 || luid.value > s.privileges.size()) return nullptr;
  return &std::next(s.privileges.begin(), static_cast<std::ptrdiff_t>(luid.value - 1))->second;
}

bool valid_token(const detail::State& s, Token token) {
  return token && token.id < s.next_token && s.open_tokens > 0;
}

}  // namespace

Result<Token> open_process_token(std::uint32_t access) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kOpenProcessToken)) {
    return std::unexpected(std::move(*e));
  }
  if ((access & ~(kTokenAdjustPrivileges | kTokenQuery)) != 0) {
    return fail(ErrorCode::kIo, "Access is denied. (5)");
  }
  ++s.open_tokens;
  return Token{s.next_token++};
}

void close_token(Token token) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (valid_token(s, token)) --s.open_tokens;
}

Result<Luid> lookup_privilege_value(std::string_view name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kLookupPrivilegeValue)) {
    return std::unexpected(std::move(*e));
  }
  if (!s.privileges.contains(name)) {
    return fail(ErrorCode::kNotFound, "A specified privilege does not exist. (1313)");
  }
  return luid_of(s, name);
}

Result<AdjustResult> adjust_token_privilege(Token token, Luid luid, std::uint32_t attributes) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kAdjustTokenPrivileges)) {
    return std::unexpected(std::move(*e));
  }
  if (!valid_token(s, token))
    return fail(ErrorCode::kInvalidArgument, "The handle is invalid. (6)");
  detail::PrivilegeRec* rec = privilege_of(s, luid);
  if (rec == nullptr) {
    return fail(ErrorCode::kNotFound, "A specified privilege does not exist. (1313)");
  }
  AdjustResult result;
  if (!rec->held) {
    result.not_all_assigned = true;
    return result;
  }
  const bool enable = (attributes & kSePrivilegeEnabled) != 0;
  // The previous state lists only what changed.
  if (rec->enabled != enable) {
    result.previous = {1, luid, rec->enabled ? kSePrivilegeEnabled : 0u};
    rec->enabled = enable;
  }
  return result;
}

Result<void> set_suspend_state(bool hibernate, bool force, bool disable_wake_events) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSetSuspendState)) {
    return std::unexpected(std::move(*e));
  }
  const auto it = s.privileges.find(kShutdownPrivilege);
  if (it == s.privileges.end() || !it->second.enabled) {
    return fail(ErrorCode::kIo, "A required privilege is not held by the client. (1314)");
  }
  s.logs.suspends.push_back({hibernate, force, disable_wake_events});
  return {};
}

}  // namespace tw::platform
