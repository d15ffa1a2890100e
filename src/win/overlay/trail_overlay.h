// The trail overlay: the transparent, click-through topmost window over the
// virtual screen that draws the gesture trail and the label pill, handing
// only changed rectangles to the window. Engine thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/host/overlay.h"
#include "platform/text_raster/text_raster.h"

namespace tw::win {

// The window class of the overlay window.
inline constexpr std::string_view kOverlayClass = "TracewhirlOverlay";

struct TrailOverlayOptions {
  // Where label fonts come from; must outlive the overlay. Null: the
  // overlay keeps its own cache of installed fonts.
  platform::FontCache* fonts = nullptr;
};

// A new hidden overlay over the virtual screen with the trail settings; null
// when its window or surface cannot be made (a surface failure is logged).
// Its window's fade timer reaches the overlay through the engine slot, so
// the fade runs once the engine holds it.
std::unique_ptr<engine::Overlay> create_trail_overlay(std::string_view trail_color,
                                                      double trail_width,
                                                      const TrailOverlayOptions& options = {});

}  // namespace tw::win
