// Painting the capture editor's shapes: a mark or a bar becomes SVG text,
// which the SVG renderer blends into pixels; mosaic, blur and text marks
// are computed on the pixels. Also each mark's repaint box and the crop of
// a region out of the frozen screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/raster/pixel.h"
#include "core/shell/snip/bar_layout.h"
#include "core/shell/snip/geometry.h"
#include "core/shell/snip/marks.h"
#include "core/shell/snip/text_layout.h"

namespace tw::win {

// width × height pixels, top row first, each 32-bit value's bytes in memory
// B, G, R, A. Valid with both sides above 0, width at most 0x1FFFFFFF and
// exactly width × height pixels.
struct CaptureImage {
  std::vector<raster::Pixel> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const CaptureImage&, const CaptureImage&) = default;
};
inline constexpr std::uint32_t kMaxImageWidth = 0x1FFFFFFF;
bool is_valid(const CaptureImage& image);

// The text mark's layout at a font size, or none; the editor's cache.
using TextLayouts = std::function<std::shared_ptr<const snip::TextLayout>(std::string_view text,
                                                                          std::int32_t font_size)>;

// "#" and the colour's bytes from the lowest up (blue, green, red): the
// renderer's channels are the image's swapped, so the screen shows `colour`.
std::string svg_colour(std::uint32_t colour);
// Shortest text that reads back as the same number, never with an exponent.
std::string svg_number(float v);
std::string svg_number(double v);

// Blends `body`, inside an svg root of the image's size, into the image
// translated by (tx, ty). A body that does not parse draws nothing.
void render_svg(CaptureImage& target, double tx, double ty, std::string_view body);

// The SVG element of a shape mark (rect, ellipse, arrow, pen, marker) with
// its points relative to the origin; empty for the other kinds and for an
// arrow under one pixel.
std::string mark_svg(const snip::Mark& mark, std::int32_t origin_x, std::int32_t origin_y,
                     double scale);
// Draws `mark` into an image whose top-left pixel is the virtual-screen
// point (origin_x, origin_y).
void draw_mark(CaptureImage& image, const snip::Mark& mark, std::int32_t origin_x,
               std::int32_t origin_y, double scale, const TextLayouts& layouts);
// draw_mark over `base` within `area` (relative to the origin) for a mark
// drawn from its outline (rect, ellipse, arrow, pen, marker), written into
// `image` (of base's size, may be base) where `area` meets the mark's bounds;
// no other pixel changes. Rows that `area` holds across all of the mark's
// bounds come out as draw_mark's (the smoothing of a row depends on all the
// row crosses, and on the rows near it). False, with nothing drawn, for the other kinds, whose
// pixels depend on what lies around them. `scratch` is working memory a caller that draws often
// keeps.
bool draw_mark_within(const CaptureImage& base, CaptureImage& image, const snip::Mark& mark,
                      std::int32_t origin_x, std::int32_t origin_y, double scale,
                      const snip::Rect& area, std::vector<raster::Pixel>& scratch);
// The pixels draw_mark may change, relative to the origin.
snip::Rect mark_bounds(const snip::Mark& mark, std::int32_t origin_x, std::int32_t origin_y,
                       double scale, const TextLayouts& layouts);

// The bars as SVG bodies in their own coordinates (top-left 0, 0).
std::string toolbar_svg(const snip::ToolbarLayout& layout, bool can_undo, bool can_redo,
                        std::uint8_t tool, std::uint8_t hovered_button, double scale);
std::string property_bar_svg(const snip::PropertyBarLayout& layout, std::uint64_t size_level,
                             std::uint32_t colour, std::optional<snip::MarkKind> tool,
                             double scale);

// The rectangle's pixels out of a screen of `stride` pixels a row; none for
// an empty or over-wide rectangle or one not inside the buffer.
std::optional<CaptureImage> crop_region(std::span<const raster::Pixel> screen, std::size_t stride,
                                        const snip::Rect& rect);
// A rectangle in virtual-screen coordinates out of the frozen screen whose
// top-left pixel is `screen`'s origin.
std::optional<CaptureImage> crop_screen_rect(std::span<const raster::Pixel> pixels,
                                             const snip::Rect& screen, const snip::Rect& rect);

}  // namespace tw::win
