// The capture window's back buffer in pixels: the frozen screen recomposed
// in a dirty rectangle (dimmed outside the highlighted region, the marked
// selection inside it), filled and outlined rectangles, and the magnifier's
// cells. Every write is clipped to the virtual screen.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/shell/snip/geometry.h"
#include "win/snip/draw.h"

namespace tw::win {

// A buffer of the virtual screen's size, row-major; pixel (x, y) of the
// screen lies at row y − origin y, column x − origin x.
struct ScreenBuffer {
  std::span<raster::Pixel> pixels;
  snip::Rect screen;
};

// Recomposes `dirty`: pixels inside `highlight` copied from `frozen`, the
// rest dimmed (all of it without a highlight); inside `selection` the
// `canvas` (placed at its top-left) when there is one.
void recompose(ScreenBuffer back, std::span<const raster::Pixel> frozen, const snip::Rect& dirty,
               const std::optional<snip::Rect>& highlight, const CaptureImage* canvas,
               const std::optional<snip::Rect>& selection);

// `colour` 0xRRGGBB with alpha 255 over the rectangle.
void fill_rect(ScreenBuffer back, const snip::Rect& rect, std::uint32_t colour);
// The rectangle's border, `thickness` wide inside it.
void draw_outline(ScreenBuffer back, const snip::Rect& rect, std::int32_t thickness,
                  std::uint32_t colour);

// The magnifier's box at `box` with cells of `cell` pixels: its dark
// ground, 15 × 11 cells of the frozen pixels around `cursor` (black off the
// screen), the centre cell outlined, and the swatch of the colour under the
// cursor at `swatch` of side `side`. Its texts are the caller's.
void draw_magnifier(ScreenBuffer back, std::span<const raster::Pixel> frozen, const snip::Rect& box,
                    snip::Point cursor, std::int32_t cell, snip::Point swatch, std::int32_t side);
// The frozen pixel at a screen point with alpha 255; black off the screen.
raster::Pixel frozen_pixel(std::span<const raster::Pixel> frozen, const snip::Rect& screen,
                           snip::Point p);

}  // namespace tw::win
