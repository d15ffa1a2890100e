// The capture editor's state for one session: the frozen screen with its
// monitors and windows, the chosen region, the marks and their pixel
// layers, the interaction mode, the text being typed, the back buffer and
// the overlay of the last frame. The session thread keeps it in its slot
// and lends it to one window message at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/raster/pixel.h"
#include "core/shell/snip/bar_layout.h"
#include "core/shell/snip/geometry.h"
#include "core/shell/snip/marks.h"
#include "core/shell/snip/overlay.h"
#include "core/shell/snip/text_edit.h"
#include "platform/text_raster/text_raster.h"
#include "platform/types/types.h"
#include "win/actions/snip_request.h"
#include "win/snip/draw.h"
#include "win/snip/session_exit.h"

namespace tw::win {

// Where a dragged mark comes from: the text box being typed into, or a mark
// of the document.
enum class DragSource : std::uint8_t { kLiveText = 0, kDocument = 1 };

// The interaction mode and the data of the modes that carry some.
struct Interaction {
  // kDraggingText and kDraggingMark both mean "a mark follows the pointer";
  // the number tells the source.
  snip::SnipMode mode = snip::SnipMode::kIdle;
  // Pressed, selecting, adjusting, dragging: where the press was.
  snip::Point start{};
  // Dragging: the document mark's index (kDraggingMark), the handle, and
  // whether the pointer passed the drag threshold.
  std::size_t index = 0;
  snip::Handle handle = snip::BodyHandle{};
  bool moved = false;
  // Adjusting: the selection at the press and the edges that move (both 0:
  // the whole rectangle moves).
  snip::Rect at_press{};
  std::int8_t edge_dx = 0;
  std::int8_t edge_dy = 0;

  bool dragging() const {
    return mode == snip::SnipMode::kDraggingText || mode == snip::SnipMode::kDraggingMark;
  }
  // Adjusting by a side or corner, not moving the whole selection.
  bool resizing() const {
    return mode == snip::SnipMode::kAdjusting && (edge_dx != 0 || edge_dy != 0);
  }
};

struct SnipState {
  // The frozen screen and what lies on it.
  snip::Rect virtual_screen;
  std::vector<raster::Pixel> screen_pixels;  // row-major, width = virtual_screen.width
  std::vector<snip::Monitor> monitors;
  std::vector<snip::Rect> window_rects;  // topmost first

  // The capture window and its back buffer (virtual-screen size, row-major,
  // alpha 255), which painting copies from.
  platform::Window window{};
  std::vector<raster::Pixel> back_buffer;

  std::optional<std::string> folder;  // the configured save folder
  std::uint8_t ocr_engine = kNoRecognition;
  std::uint8_t pending_action = static_cast<std::uint8_t>(PendingAction::kNone);

  Interaction interaction;
  std::optional<snip::Rect> selection;
  std::optional<snip::Rect> hover_rect;
  snip::Point pointer{};
  std::uint8_t tool = snip::kNoTool;            // a MarkKind, or kNoTool
  std::uint8_t hovered_button = snip::kNoTool;  // a toolbar button id, or kNoTool
  std::uint64_t size_level = 1;
  std::uint32_t colour = 0xE53935;
  bool magnifier_on = false;
  bool hex_colour_text = true;

  // The marks and the pixel layers of the selection: the plain crop made
  // when the first mark starts, it with the document's marks (all but the
  // one lifted out), and that with the live mark on top.
  snip::MarkDocument document;
  std::optional<CaptureImage> base_image;
  CaptureImage committed_canvas;
  CaptureImage working_canvas;
  std::optional<snip::Mark> live_mark;
  std::optional<snip::Mark> drag_origin;  // the dragged mark when the drag began
  std::optional<std::size_t> selected_index;
  std::optional<std::size_t> editing_index;   // lifted out into the live layer
  snip::Rect live_bounds{};                   // relative to the selection's top-left
  std::vector<raster::Pixel> stroke_scratch;  // kept between a live mark's redraws

  // The text box: a byte caret in the live text and the high half of a
  // character whose low half has not come yet.
  std::size_t caret = 0;
  snip::SurrogateJoin surrogates;

  // The renderer's: the previous frame's overlay and the label fonts.
  std::vector<snip::OverlayItem> overlay_items;
  platform::FontCache font_cache;
};

}  // namespace tw::win
