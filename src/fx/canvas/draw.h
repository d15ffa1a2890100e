// The anti-aliased drawing primitives of the screen effects: discs, glows,
// rings, rotated rectangles, ellipses, hearts, one-pixel lines and texture-
// mapped triangles. Each clips to the canvas before touching a pixel, so
// any coordinates (NaN, infinities, far off the canvas) are safe: nothing is
// drawn outside the canvas and no loop runs beyond its size.
//
// Coordinates and sizes are in canvas pixels, pixel (x, y) having its centre
// at (x + 0.5, y + 0.5); angles are in radians, a positive angle turning the
// shape clockwise on screen. Colours are limited to [0, 255] before use;
// alpha scales the drawn weight, which is limited to [0, 1].
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fx/canvas/canvas.h"

namespace tw::fx {

struct PointF {
  float x = 0;
  float y = 0;
};

// The rows of a canvas that `band` holds: its first row is canvas row
// `band_start`; drawing is limited to canvas rows [first_row, end_row). The
// forms of the primitives that take one draw into a band of whole rows
// exactly the pixels of those rows the whole-canvas form would.
struct Band {
  std::int32_t first_row = 0;
  std::int32_t end_row = 0;
  std::int32_t band_start = 0;
};

// A disc with a one-pixel soft edge.
void fill_disc(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha,
               Blend blend);
void fill_disc(Canvas band, float cx, float cy, float radius, Rgb colour, float alpha, Blend blend,
               Band rows);
// A glow fading with the square of the distance to nothing at `radius`,
// added or blended source-over.
void add_glow(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha);
void add_glow(Canvas band, float cx, float cy, float radius, Rgb colour, float alpha, Band rows);
void blend_glow(Canvas canvas, float cx, float cy, float radius, Rgb colour, float alpha);
// An added ring of `ring_width` either side of `radius`; nothing for a ring
// width of 0 or less.
void add_ring(Canvas canvas, float cx, float cy, float radius, float ring_width, Rgb colour,
              float alpha);
void add_ring(Canvas band, float cx, float cy, float radius, float ring_width, Rgb colour,
              float alpha, Band rows);
void fill_rotated_rect(Canvas canvas, float cx, float cy, float half_width, float half_height,
                       float angle, Rgb colour, float alpha);
// Nothing when either radius is below 0.05.
void fill_ellipse(Canvas canvas, float cx, float cy, float radius_x, float radius_y, float angle,
                  Rgb colour, float alpha);
// A shaded heart, its point down at angle 0; nothing below size 0.5.
void fill_heart(Canvas canvas, float cx, float cy, float size, float angle, Rgb colour,
                float alpha);
// A soft thick line: discs of `radius` from (x0, y0) to (x1, y1), both ends
// included, n + 1 of them for n = ceil(length / max(0.6 radius, 0.5)) (at
// least 1), each at alpha / (1 + 0.02 n) so a long stroke does not burn out.
void stroke_discs(Canvas canvas, float x0, float y0, float x1, float y1, float radius, Rgb colour,
                  float alpha, Blend blend);
void stroke_discs(Canvas band, float x0, float y0, float x1, float y1, float radius, Rgb colour,
                  float alpha, Blend blend, Band rows);
// One stroke_discs call's shape, for an effect that works its strokes out
// once a frame and draws them into every band.
struct DiscStroke {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  float radius = 0;
  Rgb colour;
  float alpha = 0;
};
// Pixel (x, y), inside the canvas, moved towards the opaque colour by
// `weight`: for shapes an effect shades pixel by pixel itself.
void blend_over(Canvas canvas, std::int32_t x, std::int32_t y, Rgb colour, float weight);

// The picture a textured triangle copies from: width × height opaque or
// premultiplied pixels, at least one.
struct Texture {
  std::span<const std::uint32_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// A one-pixel anti-aliased line (Xiaolin Wu's scheme).
void draw_line(Canvas canvas, float x0, float y0, float x1, float y1, Rgb colour, float alpha,
               Blend blend);
void draw_line(Canvas band, float x0, float y0, float x1, float y1, Rgb colour, float alpha,
               Blend blend, Band rows);

// Copies the texels under the triangle `corners` (texture points `uv`, in
// texture pixels) into the band, replacing its pixels; when brightness is not
// 1 or lift above 0 their colour is scaled and lifted and they become opaque.
// A triangle of (nearly) no area draws nothing. Bands of one canvas may be
// drawn from several threads at once.
void fill_textured_triangle(Canvas band, const std::array<PointF, 3>& corners,
                            const std::array<PointF, 3>& uv, Texture texture, float brightness,
                            float lift, Band rows);
// The same for a scene drawn nearest first: `covered` holds a byte per pixel
// of the band, non-zero where a nearer triangle drew. Those pixels are left
// as they are, and those drawn are marked; so drawn, a scene of triangles
// comes out as drawn farthest first without it, each texel read once.
void fill_textured_triangle(Canvas band, const std::array<PointF, 3>& corners,
                            const std::array<PointF, 3>& uv, Texture texture, float brightness,
                            float lift, Band rows, std::span<std::uint8_t> covered);

}  // namespace tw::fx
