// The user's interface settings that our drawn windows follow.
#pragma once

#include <optional>

namespace tw::platform {

// Whether client-area animations are on (SPI_GETCLIENTAREAANIMATION); none
// when the setting cannot be read.
std::optional<bool> client_area_animation();

}  // namespace tw::platform
