// The overlay interface: the 11 operations, in table order, on the
// transparent topmost window that draws the gesture trail and the single
// label. Engine thread only; every operation returns promptly and never fails.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/gesture/zones/edge_zones.h"

namespace tw::engine {

// Coordinates are physical screen pixels. Owned by the Engine; destroying
// it destroys the window and its drawing resources.
class Overlay {
 public:
  virtual ~Overlay() = default;

  // 1. Later trail segments use `color` ("#RRGGBB" or "#RRGGBBAA").
  virtual void set_trail_color(std::string_view color) = 0;
  // 2. Later segments use `width` pixels.
  virtual void set_trail_width(double width) = 0;
  // 3. Later labels use `size`, clamped by the overlay.
  virtual void set_label_font_size(std::uint32_t size) = 0;
  // 4. Erases any old trail and label and starts a trail at (x, y).
  virtual void begin_trail(std::int32_t x, std::int32_t y) = 0;
  // 5. Draws the next segment to (x, y); ignored without a begun trail.
  virtual void extend_trail(std::int32_t x, std::int32_t y) = 0;
  // 6. Erases trail and label pixels at once.
  virtual void clear_trail() = 0;
  // 7. Fades the trail out over a few timer steps, or erases it when nothing was shown.
  virtual void fade_trail() = 0;
  // 8. One fade step; driven by the overlay window's own timer, not by the engine.
  virtual void fade_tick() = 0;
  // 9. Draws `text` centred on (x, y) in `color`, replacing any previous label.
  virtual void show_label(std::string_view text, std::int32_t x, std::int32_t y,
                          std::string_view color) = 0;
  // 10. Removes the label, leaving the trail.
  virtual void hide_label() = 0;
  // 11. The screen area the overlay covers.
  virtual zones::Rect bounds() = 0;
};

}  // namespace tw::engine
