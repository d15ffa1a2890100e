// Drawing the capture window's frames: the overlay of one frame compared
// with the last one, only the changed rectangles (grown over every item they
// touch) recomposed from the frozen screen and drawn again, and exactly those
// invalidated. Also the label texts in the interface language's font.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/shell/snip/geometry.h"
#include "core/shell/snip/overlay.h"
#include "platform/text_raster/text_raster.h"
#include "platform/types/types.h"
#include "win/snip/compose.h"
#include "win/snip/draw.h"
#include "win/snip/snip_state.h"

namespace tw::win {

// The label font of the interface language at round(12 × scale) pixels,
// from `fonts` (opened once per height).
[[nodiscard]] Result<platform::TextFont*> label_font_at(platform::FontCache& fonts, double scale);
// A text's (width, height) in that font; (0, 0) when there is no font.
snip::Point measure_label_text(platform::FontCache& fonts, std::string_view text, double scale);
// The text in white with its top-left at the screen point, clipped to the
// buffer; nothing when there is no font.
void draw_label_text(ScreenBuffer back, platform::FontCache& fonts, std::string_view text,
                     snip::Point at, double scale);

// What a frame is drawn on and from.
struct FrameSurface {
  ScreenBuffer back;
  std::span<const raster::Pixel> frozen;  // the virtual screen's pixels
  // Shown inside the selection once a mark was started.
  const CaptureImage* canvas = nullptr;
  platform::FontCache* fonts = nullptr;
  platform::Window window{};  // invalidated where the frame changed
};

// Draws one frame of `in` over `previous` (the last frame's items, replaced
// by this one's). `dirty` holds screen rectangles the caller changed; the
// rectangles recomposed and invalidated are returned.
std::vector<snip::Rect> render_overlay_frame(const FrameSurface& surface,
                                             const snip::OverlayInputs& in,
                                             std::vector<snip::OverlayItem>& previous,
                                             std::vector<snip::Rect> dirty);

// Brings the capture window's back buffer up to date with the editor's
// state and invalidates what changed. `dirty` holds what the caller knows
// changed: the whole virtual screen for the first frame, a redrawn mark's
// area, or nothing.
void render_snip_frame(SnipState& state, std::vector<snip::Rect> dirty);
// Answers the capture window's paint message from the back buffer.
[[nodiscard]] Result<void> paint_snip_frame(const SnipState& state);

}  // namespace tw::win
