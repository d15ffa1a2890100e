// The labs' pictures, embedded from src/labs/assets by relative path, and
// the drawing of an embedded SVG. Pure; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/shell/raster/pixel.h"

namespace tw::labs {

// The bytes stored under exactly `path` ("pad/mint.svg"), or empty bytes.
// A view of constant data; allocates nothing.
std::string_view asset_bytes(std::string_view path);

// Premultiplied 0xAARRGGBB pixels, rows top to bottom.
struct PixelTarget {
  std::span<raster::Pixel> pixels;  // width × height
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0.
struct Affine {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

// The transform that applies `b`, then `a`.
inline Affine compose(const Affine& a, const Affine& b) {
  return {a.xx * b.xx + a.xy * b.yx,        a.yx * b.xx + a.yy * b.yx,
          a.xx * b.xy + a.xy * b.yy,        a.yx * b.xy + a.yy * b.yy,
          a.xx * b.x0 + a.xy * b.y0 + a.x0, a.yx * b.x0 + a.yy * b.y0 + a.y0};
}

// Draws an SVG document over the target (source-over, anti-aliased), one
// user unit of its viewBox being one pixel before `transform`. Compressed,
// non-UTF-8, malformed or empty bytes, and a target whose pixel count is not
// width × height, draw nothing.
void draw_svg(PixelTarget target, std::string_view svg, const Affine& transform);

// draw_svg of asset_bytes(path).
void draw_svg_asset(PixelTarget target, std::string_view path, const Affine& transform);

}  // namespace tw::labs
