// A low-resolution layer of float cells for soft smoke and fire: drawn into
// in cell units and spread onto a canvas with bilinear filtering.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"

namespace tw::fx {

// `cells` holds alpha, red, green, blue per cell (0-255, premultiplied), row
// by row, width × height cells, each `factor` canvas pixels across. Cell
// centres sit at whole cell coordinates. The owner sizes and clears it;
// `dirty` says something was drawn since.
struct GlowLayer {
  std::vector<float> cells;
  std::int32_t factor = 1;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool dirty = false;
};

// A lit, rounded puff blended source-over into the layer, `warmth` adding a
// fiery tint below its centre. Position and radius in canvas pixels; the
// colour is used unlimited.
void layer_puff(GlowLayer& layer, float cx, float cy, float radius, Rgb colour, float alpha,
                float warmth);
// A puff as redraw_layers takes it: layer_puff's arguments.
struct Puff {
  float cx = 0;
  float cy = 0;
  float radius = 0;
  Rgb colour;
  float alpha = 0;
  float warmth = 0;
};
// A soft glow, added or blended source-over into the layer.
void layer_glow(GlowLayer& layer, float cx, float cy, float radius, Rgb colour, float alpha,
                Blend blend);
// A glow as redraw_layers takes it: layer_glow's arguments.
struct Glow {
  float cx = 0;
  float cy = 0;
  float radius = 0;
  Rgb colour;
  float alpha = 0;
};
// What redraw_layers draws into one layer: its puffs as layer_puff would,
// then its glows as layer_glow would with `glow_blend`.
struct LayerShapes {
  GlowLayer* layer = nullptr;
  std::span<const Puff> puffs;
  std::span<const Glow> glows;
  Blend glow_blend = Blend::kAdd;
};
// Clears each layer (all of one size) and draws its shapes in order, every
// layer in one pass on banded workers (bands of cell rows); a failed pass
// answers as for_each_band's do.
[[nodiscard]] Result<void> redraw_layers(std::span<const LayerShapes> layers, std::int32_t workers);
// Where canvas column or row i falls between two cells of the layer: the
// lower cell, the next (the last cell repeated at the edge) and the fraction
// towards it.
struct LayerTap {
  std::int32_t i0 = 0;
  std::int32_t i1 = 0;
  float f = 0;
};
// The taps of every column of a canvas `width` wide, for composite_layer.
std::vector<LayerTap> layer_columns(const GlowLayer& layer, std::int32_t width);

// Spreads the layer onto the canvas, added or source-over; nothing when it is
// not dirty. The layer must cover the canvas: at least canvas width / factor
// + 1 cells across and likewise down. `canvas` may be a band of whole rows
// of the canvas the layer covers, its first row being row `first_row`. The
// second form takes the columns' taps worked out once, for a caller that
// spreads one layer onto many bands, and leaves the pixels whose byte in
// `skip` (empty, or one per pixel of `canvas`) is non-zero as they are.
void composite_layer(const GlowLayer& layer, Canvas canvas, Blend blend,
                     std::int32_t first_row = 0);
void composite_layer(const GlowLayer& layer, Canvas canvas, Blend blend, std::int32_t first_row,
                     std::span<const LayerTap> columns, std::span<const std::uint8_t> skip = {});

}  // namespace tw::fx
