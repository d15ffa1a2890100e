#include "platform/screen/screen.h"

#include <mutex>

#include "platform/detail/compose.h"

namespace tw::platform {

Result<std::vector<std::uint8_t>> capture_screen(RectI area) {
  if (area.width() < 1 || area.height() < 1) {
    return fail(ErrorCode::kInvalidArgument, "the capture area is empty");
  }
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return detail::compose_screen(s, area);
}

}  // namespace tw::platform
