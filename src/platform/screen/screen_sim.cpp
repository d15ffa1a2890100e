#include "platform/screen/screen.h"

#include <mutex>

#include "platform/detail/compose.h"
#include "platform/detail/state.h"

namespace tw::platform {

Result<std::vector<std::uint8_t>> capture_screen(RectI area) {
  if (area.width() < 1 || area.height() < 1) {
    return fail(ErrorCode::kInvalidArgument, "the capture area is empty");
  }
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto failure = detail::take_failure(s, sim::Api::kCaptureScreen)) {
    return std::unexpected(std::move(*failure));
  }
  return detail::compose_screen(s, area, true);
}

Result<void> set_capture_excluded(Window w, bool excluded) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, w);
  std::optional<Error> failure = detail::take_failure(s, sim::Api::kSetDisplayAffinity);
  if (!failure && (rec == nullptr || !rec->local)) {
    failure = Error{ErrorCode::kInvalidArgument, "The parameter is incorrect."};
  }
  s.logs.affinities.push_back({w, excluded, !failure});
  if (failure) return std::unexpected(std::move(*failure));
  rec->excluded_from_capture = excluded;
  return {};
}

void dwm_flush() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  ++s.logs.dwm_flushes;
}

}  // namespace tw::platform
