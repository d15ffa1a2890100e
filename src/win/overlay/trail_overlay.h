// The trail overlay: the transparent topmost window over the virtual screen
// that draws the gesture trail and the label. Engine thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/host/overlay.h"

namespace tw::win {

// A new overlay over the virtual screen with the trail settings; null when
// its window cannot be made. Until the drawing lands: a window that covers
// the virtual screen and draws nothing.
std::unique_ptr<engine::Overlay> create_trail_overlay(std::string_view trail_color,
                                                      double trail_width);

}  // namespace tw::win
