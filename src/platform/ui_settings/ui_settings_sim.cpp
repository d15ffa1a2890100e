#include "platform/ui_settings/ui_settings.h"

#include "platform/detail/state.h"

namespace tw::platform {

std::optional<bool> client_area_animation() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (detail::take_failure(s, sim::Api::kClientAreaAnimation)) return std::nullopt;
  return s.client_area_animation;
}

}  // namespace tw::platform
