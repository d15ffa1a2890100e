#include "platform/power/power.h"

namespace tw::platform {

Result<void> restore_token_privileges(Token token, const PrivilegeState& previous) {
  if (previous.count == 0) return {};
  auto adjusted = adjust_token_privilege(token, previous.luid, previous.attributes);
  if (!adjusted) return std::unexpected(std::move(adjusted.error()));
  return {};
}

}  // namespace tw::platform
