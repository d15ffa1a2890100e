#include "platform/session/session.h"

#include "platform/detail/state.h"

namespace tw::platform {

Result<void> register_session_notifications(Window w) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSessionNotification)) {
    return std::unexpected(std::move(*e));
  }
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local) return fail(ErrorCode::kInvalidArgument, "not our window");
  rec->session_notify = true;
  return {};
}

void unregister_session_notifications(Window w) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto* rec = detail::find_window(s, w)) rec->session_notify = false;
}

}  // namespace tw::platform
