/*
 * Draws the capture overlay into a buffer in memory, and separately shows that buffer in the
 * window. For a frame, the session state is gathered into overlay inputs, the core turns them into
 * a list of items and plans what is stale, and the stale rectangles are rebuilt from the frozen
 * screen before items are drawn over them. The item list stays in the state, because the next
 * frame is planned against it. Drawing works in screen coordinates, which may be negative, and
 * subtracts the origin of the buffer's rectangle to reach a pixel.
 */
#include "win/snip/frame.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#include "core/config/i18n/active.h"
#include "core/gesture/recognition/saturating.h"
#include "core/shell/overlay_style/label.h"
#include "platform/paint/paint.h"
#include "win/snip/typing.h"

namespace tw::win {

namespace {

using recognition::round_to_i32;
using recognition::saturating_i32;
using snip::Point;
using snip::Rect;
using std::int64_t;

constexpr std::uint32_t kAccent = 0x1E88E5;
constexpr std::uint32_t kDarkGround = 0x2B2B2B;
constexpr std::uint32_t kTextBoxBorder = 0x9E9E9E;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Sums of coordinates are done in 64 bits and brought back here, so a value beyond the 32-bit
// range stops at the limit instead of wrapping round.
std::int32_t cl(int64_t v) {
  return snip::clamp_to_i32(v);
}

double scale_at(Point p, const snip::BarScreen& screen) {
  return snip::monitor_at(screen.monitors, p, screen.virtual_screen).scale;
}

// Whether the pixel count matches the rectangle exactly. Drawing code derives indexes from the
// rectangle alone, so a mismatch would lead outside the pixels.
bool fits(const ScreenBuffer& back) {
  return !snip::is_empty(back.screen) &&
         back.pixels.size() == static_cast<std::size_t>(back.screen.width) *
                                   static_cast<std::size_t>(back.screen.height);
}

// Blends the bar's SVG body over the buffer at the bar's place.
void draw_bar(ScreenBuffer back, const Rect& bar, std::string_view body) {
  if (!fits(back)) return;
  const Rect area = snip::intersection(bar, back.screen);
  if (snip::is_empty(area)) return;
  const auto width = static_cast<std::size_t>(area.width);
  CaptureImage part{std::vector<raster::Pixel>(width * static_cast<std::size_t>(area.height)),
                    static_cast<std::uint32_t>(area.width),
                    static_cast<std::uint32_t>(area.height)};
  // The first pixel of `area` in screen row `y`. With a buffer 3840 wide starting at x -1920, an
  // area at x 100 five rows below the top starts at 5 * 3840 + 2020 = 21220.
  const auto row_at = [&](int64_t y) {
    return back.pixels.begin() +
           static_cast<std::ptrdiff_t>((y - back.screen.y) * back.screen.width +
                                       (area.x - back.screen.x));
  };
  // The pixels already there are copied out first, so that the transparent parts of the SVG blend
  // with them rather than with a blank image.
  for (int64_t row = 0; row < area.height; ++row) {
    std::copy_n(row_at(area.y + row), width,
                part.pixels.begin() + static_cast<std::ptrdiff_t>(row * area.width));
  }
  // The offset is zero or negative: a bar at x -10 on a buffer starting at 0 is drawn at -10
  // within the part, so its visible piece keeps its place when the left edge is cut off.
  render_svg(part, double(bar.x) - area.x, double(bar.y) - area.y, body);
  for (int64_t row = 0; row < area.height; ++row) {
    std::copy_n(part.pixels.begin() + static_cast<std::ptrdiff_t>(row * area.width), width,
                row_at(area.y + row));
  }
}

void draw_label(ScreenBuffer back, platform::FontCache& fonts, const snip::LabelItem& label,
                const snip::BarScreen& screen) {
  const double s = scale_at({label.rect.x, label.rect.y}, screen);
  fill_rect(back, label.rect, kDarkGround);
  // Scale 1.5 gives 9 pixels at the left and, by integer division, 4 at the top.
  const int64_t inset = saturating_i32(6 * s);
  draw_label_text(back, fonts, label.text, {cl(label.rect.x + inset), cl(label.rect.y + inset / 2)},
                  s);
}

void draw_magnifier_item(const FrameSurface& surface, const snip::MagnifierItem& m,
                         const snip::BarScreen& screen) {
  const double s = scale_at(m.cursor, screen);
  const std::int32_t c = round_to_i32(8 * s);
  const int64_t x = m.rect.x;
  const int64_t tx = x + saturating_i32(8 * s);
  // At scale 1, `c` is 8 and the first text row starts 4 + 88 + 2 = 94 below the top, the second
  // at 112. At scale 1.5 they start at 140 and 167.
  const int64_t y1 = m.rect.y + int64_t{saturating_i32(4 * s)} + 11 * int64_t{c} + 2;
  const int64_t y2 = y1 + saturating_i32(18 * s);
  const std::int32_t q = saturating_i32(12 * s);
  const Point swatch{cl(tx), cl(y2 + saturating_i32(2 * s))};
  draw_magnifier(surface.back, surface.frozen, m.rect, m.cursor, c, swatch, q);
  const std::string where =
      "(" + std::to_string(m.cursor.x) + ", " + std::to_string(m.cursor.y) + ")";
  draw_label_text(surface.back, *surface.fonts, where, {cl(tx), cl(y1)}, s);
  // Read from the frozen screen, not the back buffer, so marks and overlay items drawn there do
  // not change the colour shown. The mask below drops the top byte.
  const raster::Pixel under = frozen_pixel(surface.frozen, surface.back.screen, m.cursor);
  draw_label_text(surface.back, *surface.fonts,
                  snip::color_text(under & 0xFFFFFFu, m.hex_colour_text),
                  {cl(tx + q + saturating_i32(6 * s)), cl(y2)}, s);
}

void draw_item(const FrameSurface& surface, const snip::OverlayItem& item,
               const snip::BarScreen& screen) {
  const ScreenBuffer back = surface.back;
  std::visit(
      [&](const auto& it) {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, snip::FrameItem>) {
          const Rect& r = it.rect;
          // At least 1, so the frame does not vanish at a small scale. The rectangle grows by this
          // thickness on each side: 50 x 40 at (100, 100) with 2 becomes 54 x 44 at (98, 98).
          const int64_t b = std::max(round_to_i32(scale_at({r.x, r.y}, screen)), 1);
          draw_outline(back, {cl(r.x - b), cl(r.y - b), cl(r.width + 2 * b), cl(r.height + 2 * b)},
                       static_cast<std::int32_t>(b), kAccent);
        } else if constexpr (std::is_same_v<T, snip::HandlesItem>) {
          for (const Rect& r : it.rects) {
            fill_rect(back, r, kWhite);
            draw_outline(back, r, 1, kAccent);
          }
        } else if constexpr (std::is_same_v<T, snip::LabelItem>) {
          draw_label(back, *surface.fonts, it, screen);
        } else if constexpr (std::is_same_v<T, snip::ToolbarItem>) {
          const Rect& r = it.layout.rect;
          draw_bar(back, r,
                   toolbar_svg(it.layout, it.can_undo, it.can_redo, it.tool, it.hovered_button,
                               scale_at({r.x, r.y}, screen)));
        } else if constexpr (std::is_same_v<T, snip::PropertyBarItem>) {
          const Rect& r = it.layout.rect;
          draw_bar(back, r,
                   property_bar_svg(it.layout, it.size_level, it.colour, it.tool,
                                    scale_at({r.x, r.y}, screen)));
        } else if constexpr (std::is_same_v<T, snip::MagnifierItem>) {
          draw_magnifier_item(surface, it, screen);
        } else {
          // The remaining alternative, the text box with its caret. A new item type without these
          // fields fails to compile here instead of going undrawn.
          draw_outline(back, it.box, 1, kTextBoxBorder);
          const std::int32_t cw = std::max(round_to_i32(1.5 * scale_at(it.caret, screen)), 1);
          fill_rect(back, {it.caret.x, it.caret.y, cw, it.caret_height}, kAccent);
        }
      },
      item);
}

}  // namespace

// The height is 12 at scale 1 and 18 at 1.5, never below 1. The face is looked up by the active
// language on each call, so measuring and drawing agree.
Result<platform::TextFont*> label_font_at(platform::FontCache& fonts, double scale) {
  const std::int32_t height = std::max(round_to_i32(12 * scale), 1);
  return fonts.font(overlay::label_font(i18n::active_language_index()).face,
                    static_cast<std::uint32_t>(height), platform::FontWeight::kRegular);
}

// Width and height come back as the point's x and y. A font or shaping failure gives an empty
// size, not an error.
Point measure_label_text(platform::FontCache& fonts, std::string_view text, double scale) {
  auto font = label_font_at(fonts, scale);
  if (!font) return {};
  const auto shaped = (*font)->shape(text);
  if (!shaped) return {};
  return {shaped->extent.width, shaped->extent.height};
}

void draw_label_text(ScreenBuffer back, platform::FontCache& fonts, std::string_view text, Point at,
                     double scale) {
  if (!fits(back)) return;
  auto font = label_font_at(fonts, scale);
  if (!font) return;
  const auto shaped = (*font)->shape(text);
  if (!shaped) return;
  const Rect box{at.x, at.y, shaped->extent.width, shaped->extent.height};
  const Rect area = snip::intersection(box, back.screen);
  if (snip::is_empty(area)) return;
  // Covers the whole text box even when part is off the buffer, since the text is rendered from
  // the box's corner and clipped only by the loops below.
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(box.width) *
                                     static_cast<std::size_t>(box.height));
  platform::draw_text(*shaped, {coverage, box.width, box.height, box.width});
  for (int64_t y = area.y; y < int64_t{area.y} + area.height; ++y) {
    for (int64_t x = area.x; x < int64_t{area.x} + area.width; ++x) {
      const std::uint8_t a =
          coverage[static_cast<std::size_t>((y - box.y) * box.width + (x - box.x))];
      if (a == 0) continue;
      raster::Pixel& dst = back.pixels[static_cast<std::size_t>(
          (y - back.screen.y) * back.screen.width + (x - back.screen.x))];
      // Equal channels make white premultiplied by its coverage: 128 over black gives the grey
      // 0x808080. The alpha is then forced to opaque.
      dst = raster::over(raster::pack_bgra(a, a, a, a), dst) | 0xFF000000u;
    }
  }
}

std::vector<Rect> render_overlay_frame(const FrameSurface& surface, const snip::OverlayInputs& in,
                                       std::vector<snip::OverlayItem>& previous,
                                       std::vector<Rect> dirty) {
  const snip::MeasureText measure = [&](std::string_view text, double scale) {
    return measure_label_text(*surface.fonts, text, scale);
  };
  std::vector<snip::OverlayItem> next = snip::build_overlay(in, measure);
  const snip::RepaintPlan plan = snip::plan_repaint(previous, next, std::move(dirty), in.screen);

  const std::optional<Rect> lit = snip::highlighted_rect(in.mode, in.selection, in.hover_rect);
  // Must come before the items: bars and text are blended, so drawing them again over their own
  // old pixels would make them heavier each frame.
  for (const Rect& r : plan.dirty) {
    recompose(surface.back, surface.frozen, r, lit, surface.canvas, in.selection);
  }
  // List order decides what lies on top. A flagged item is drawn whole, not cut to the dirty
  // rectangles.
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (plan.redraw[i]) draw_item(surface, next[i], in.screen);
  }
  previous = std::move(next);

  const Rect& screen = surface.back.screen;
  for (const Rect& r : plan.dirty) {
    // The window's own coordinates start at 0: with a screen origin of -1920, a rectangle at x
    // -1900 is invalidated from 20.
    const std::int32_t left = cl(int64_t{r.x} - screen.x);
    const std::int32_t top = cl(int64_t{r.y} - screen.y);
    platform::invalidate(surface.window, platform::RectI{left, top, cl(int64_t{left} + r.width),
                                                         cl(int64_t{top} + r.height)});
  }
  return plan.dirty;
}

void render_snip_frame(SnipState& state, std::vector<Rect> dirty) {
  const Interaction& act = state.interaction;
  const std::vector<snip::Mark>& marks = state.document.marks;
  snip::OverlayInputs in;
  in.screen = {state.monitors, state.virtual_screen};
  in.mode = act.mode;
  in.selection = state.selection;
  in.hover_rect = state.hover_rect;
  in.resizing = act.resizing();
  // A press that has not moved yet does not count as a drag.
  in.drag_moved = act.dragging() && act.moved;
  in.tool = state.tool;
  in.hovered_button = state.hovered_button;
  in.document = &state.document;
  // An index past the end of the marks is treated as no selection. The inputs hold pointers into
  // the state, so the marks must stay unchanged until the frame is done.
  if (state.selected_index && *state.selected_index < marks.size()) {
    in.selected_mark = &marks[*state.selected_index];
  }
  in.live_mark = state.live_mark ? &*state.live_mark : nullptr;
  in.size_level = state.size_level;
  in.colour = state.colour;
  in.pointer = state.pointer;
  in.magnifier_on = state.magnifier_on;
  in.hex_colour_text = state.hex_colour_text;
  in.text_frame = caret_geometry(state);
  // The canvas is handed over only when there is a base image; otherwise the pointer is null.
  const FrameSurface surface{{state.back_buffer, state.virtual_screen},
                             state.screen_pixels,
                             state.base_image ? &state.working_canvas : nullptr,
                             &state.font_cache,
                             state.window};
  render_overlay_frame(surface, in, state.overlay_items, std::move(dirty));
}

// Shows the buffer as the last rendered frame left it and changes no state, so it can be repeated
// without building a new frame.
Result<void> paint_snip_frame(const SnipState& state) {
  return platform::paint_window(state.window, state.back_buffer, state.virtual_screen.width,
                                state.virtual_screen.height);
}

}  // namespace tw::win
