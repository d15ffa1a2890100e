#include "platform/ui_settings/ui_settings.h"

#include <windows.h>

namespace tw::platform {

std::optional<bool> client_area_animation() {
  BOOL on = TRUE;
  if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) return std::nullopt;
  return on != FALSE;
}

}  // namespace tw::platform
