/*
 * Paints straight into the back buffer, with rectangles clipped to the virtual screen before they
 * turn into indexes. recompose rebuilds a dirty area from the frozen screen and so comes first:
 * outlines and the magnifier go over its result and are lost where a later recompose covers them.
 * draw_outline and draw_magnifier paint through fill_rect, which checks the buffer and clips for
 * them. The frozen pixels are read but not changed, which is what lets an area be restored at any
 * time.
 */
#include "win/snip/compose.h"

#include <algorithm>

#include "core/shell/snip/overlay.h"

namespace tw::win {

namespace {

using snip::Rect;
using std::int64_t;

constexpr std::uint32_t kMagnifierGround = 0x2B2B2B;
constexpr std::uint32_t kCentreOutline = 0x4FC3F7;
constexpr std::uint32_t kOpaque = 0xFF000000;

// index_of relies on this: a screen that is not empty and exactly one pixel for each of its
// points.
bool fits(const ScreenBuffer& back) {
  return !snip::is_empty(back.screen) &&
         back.pixels.size() == static_cast<std::size_t>(back.screen.width) *
                                   static_cast<std::size_t>(back.screen.height);
}

// The point has to lie on the screen. With the origin at (-1920, 0) and a width of 3840, point
// (-1910, 2) gives 2 · 3840 + 10 = 7690.
std::size_t index_of(const ScreenBuffer& back, int64_t x, int64_t y) {
  return static_cast<std::size_t>((y - back.screen.y) * back.screen.width + (x - back.screen.x));
}

}  // namespace

raster::Pixel frozen_pixel(std::span<const raster::Pixel> frozen, const Rect& screen,
                           snip::Point p) {
  if (!snip::contains(screen, p)) return kOpaque;
  const auto i = static_cast<std::size_t>((int64_t{p.y} - screen.y) * screen.width +
                                          (int64_t{p.x} - screen.x));
  // The span may hold fewer pixels than the screen has; the missing ones read as black.
  return i < frozen.size() ? (frozen[i] | kOpaque) : kOpaque;
}

void recompose(ScreenBuffer back, std::span<const raster::Pixel> frozen, const Rect& dirty,
               const std::optional<Rect>& highlight, const CaptureImage* canvas,
               const std::optional<Rect>& selection) {
  if (!fits(back) || frozen.size() != back.pixels.size()) return;
  const Rect area = snip::intersection(dirty, back.screen);
  if (snip::is_empty(area)) return;
  // An empty clear area leaves the rows dimmed over their whole width.
  const Rect clear = highlight ? snip::intersection(*highlight, area) : Rect{};
  const bool with_canvas = canvas != nullptr && selection && is_valid(*canvas);
  const Rect painted = with_canvas ? snip::intersection(*selection, area) : Rect{};
  // Each row in three runs: dimmed, clear, dimmed.
  const auto dim_run = [&](std::size_t from, std::size_t count) {
    std::transform(frozen.begin() + static_cast<std::ptrdiff_t>(from),
                   frozen.begin() + static_cast<std::ptrdiff_t>(from + count),
                   back.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                   [](raster::Pixel p) { return snip::dim_pixel(p); });
  };
  const auto width = static_cast<std::size_t>(area.width);
  const auto clear_from = static_cast<std::size_t>(snip::is_empty(clear) ? 0 : clear.x - area.x);
  // With the area at x = 100, 50 wide, and a highlight from 110 to 130, a row dims 10 pixels,
  // copies 20 and dims the last 20.
  const auto clear_count = static_cast<std::size_t>(snip::is_empty(clear) ? 0 : clear.width);
  for (int64_t y = area.y; y < int64_t{area.y} + area.height; ++y) {
    const std::size_t row = index_of(back, area.x, y);
    const bool row_clear =
        !snip::is_empty(clear) && y >= clear.y && y < int64_t{clear.y} + clear.height;
    if (!row_clear) {
      dim_run(row, width);
    } else {
      dim_run(row, clear_from);
      std::copy_n(frozen.begin() + static_cast<std::ptrdiff_t>(row + clear_from), clear_count,
                  back.pixels.begin() + static_cast<std::ptrdiff_t>(row + clear_from));
      dim_run(row + clear_from + clear_count, width - clear_from - clear_count);
    }
    if (snip::is_empty(painted) || y < painted.y || y >= int64_t{painted.y} + painted.height) {
      continue;
    }
    // Canvas rows count from the selection's top, not from the dirty area's. A canvas shorter than
    // the selection leaves the composed screen below it.
    const int64_t cy = y - selection->y;
    if (cy < 0 || cy >= canvas->height) continue;
    // The part of the row the canvas reaches.
    const int64_t from = std::max<int64_t>(painted.x, selection->x);
    const int64_t to = std::min<int64_t>(int64_t{painted.x} + painted.width,
                                         selection->x + int64_t{canvas->width});
    if (from >= to) continue;
    // Comes after the frozen runs, so the canvas replaces what they wrote here.
    std::copy_n(canvas->pixels.begin() +
                    static_cast<std::ptrdiff_t>(cy * canvas->width + (from - selection->x)),
                to - from,
                back.pixels.begin() + static_cast<std::ptrdiff_t>(index_of(back, from, y)));
  }
}

void fill_rect(ScreenBuffer back, const Rect& rect, std::uint32_t colour) {
  if (!fits(back)) return;
  const Rect area = snip::intersection(rect, back.screen);
  if (snip::is_empty(area)) return;
  // The colour's top byte is dropped and the pixel made opaque.
  const raster::Pixel p = (colour & 0xFFFFFFu) | kOpaque;
  for (int64_t y = area.y; y < int64_t{area.y} + area.height; ++y) {
    const std::size_t row = index_of(back, area.x, y);
    std::fill_n(back.pixels.begin() + static_cast<std::ptrdiff_t>(row), area.width, p);
  }
}

void draw_outline(ScreenBuffer back, const Rect& rect, std::int32_t thickness,
                  std::uint32_t colour) {
  if (thickness < 1 || snip::is_empty(rect)) return;
  const int64_t t = thickness;
  const auto c = [](int64_t v) { return snip::clamp_to_i32(v); };
  fill_rect(back, {rect.x, rect.y, rect.width, c(t)}, colour);
  fill_rect(back, {rect.x, c(int64_t{rect.y} + rect.height - t), rect.width, c(t)}, colour);
  fill_rect(back, {rect.x, rect.y, c(t), rect.height}, colour);
  fill_rect(back, {c(int64_t{rect.x} + rect.width - t), rect.y, c(t), rect.height}, colour);
}

void draw_magnifier(ScreenBuffer back, std::span<const raster::Pixel> frozen, const Rect& box,
                    snip::Point cursor, std::int32_t cell, snip::Point swatch, std::int32_t side) {
  fill_rect(back, box, kMagnifierGround);
  const int64_t c = cell;
  const auto cl = [](int64_t v) { return snip::clamp_to_i32(v); };
  // The first cell shows the pixel 7 left of and 5 above the cursor, so cell (7, 5) is the
  // cursor's own.
  for (int64_t j = 0; j < 11; ++j) {
    for (int64_t i = 0; i < 15; ++i) {
      const raster::Pixel p =
          frozen_pixel(frozen, back.screen, {cl(cursor.x - 7 + i), cl(cursor.y - 5 + j)});
      fill_rect(back, {cl(box.x + 1 + i * c), cl(box.y + 1 + j * c), cell, cell}, p & 0xFFFFFFu);
    }
  }
  // Drawn after the cells, because the ring takes one pixel from the neighbours: with cells of 8
  // the centre cell covers 57 to 64 from the box's left, the ring 56 to 65.
  draw_outline(back, {cl(box.x + 7 * c), cl(box.y + 5 * c), cl(c + 2), cl(c + 2)}, 1,
               kCentreOutline);
  // One pixel larger on each side than the swatch, which is painted over it and leaves it as a
  // white frame.
  fill_rect(back,
            {cl(int64_t{swatch.x} - 1), cl(int64_t{swatch.y} - 1), cl(int64_t{side} + 2),
             cl(int64_t{side} + 2)},
            0xFFFFFF);
  fill_rect(back, {swatch.x, swatch.y, side, side},
            frozen_pixel(frozen, back.screen, cursor) & 0xFFFFFFu);
}

}  // namespace tw::win
