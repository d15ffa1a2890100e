#include "fx/canvas/glow_layer.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "fx/cpu/cpu.h"

namespace tw::fx {
namespace {

// A layer covering a w × h canvas at `factor`, as its owner sizes it.
GlowLayer layer_for(std::int32_t w, std::int32_t h, std::int32_t factor) {
  GlowLayer layer;
  layer.factor = factor;
  layer.width = w / factor + 2;
  layer.height = h / factor + 2;
  layer.cells.assign(static_cast<std::size_t>(layer.width * layer.height) * 4, 0.0f);
  return layer;
}

TEST(GlowLayer, AnAdditiveLayerOnATransparentCanvasGivesItsAlphaAndCapsColour) {
  constexpr std::int32_t kW = 32;
  constexpr std::int32_t kH = 24;
  GlowLayer layer = layer_for(kW, kH, 4);
  // Colour far above 255 (layers take it unlimited) must still end at most alpha.
  layer_glow(layer, 16, 12, 12, Rgb{900, 300, 20}, 1, Blend::kAdd);
  layer_puff(layer, 8, 8, 6, Rgb{200, 180, 160}, 0.7f, 1);
  ASSERT_TRUE(layer.dirty);
  std::vector<std::uint32_t> px(kW * kH, 0);
  composite_layer(layer, {px, kW, kH}, Blend::kAdd);
  int lit = 0;
  for (std::uint32_t p : px) {
    const std::uint32_t a = p >> 24;
    lit += a > 0;
    EXPECT_LE(p & 0xFF, a);
    EXPECT_LE((p >> 8) & 0xFF, a);
    EXPECT_LE((p >> 16) & 0xFF, a);
  }
  EXPECT_GT(lit, 50);
  // Near the glow's centre red (900 a cell) is capped at the alpha there.
  const std::uint32_t centre = px[12 * kW + 16];
  EXPECT_GT(centre >> 24, 128u);
  EXPECT_EQ((centre >> 16) & 0xFF, centre >> 24);
  EXPECT_EQ(px[0], 0u);  // outside both shapes
}

TEST(GlowLayer, SourceOverDimsWhatIsBelowAndACleanLayerLeavesTheCanvas) {
  GlowLayer layer = layer_for(16, 16, 4);
  std::vector<std::uint32_t> px(16 * 16, 0xFF0000FFu);
  composite_layer(layer, {px, 16, 16}, Blend::kOver);
  EXPECT_EQ(px[0], 0xFF0000FFu);  // not dirty: untouched

  // Opaque red cells hide the blue below.
  for (std::size_t i = 0; i < layer.cells.size(); i += 4) {
    layer.cells[i] = 255;
    layer.cells[i + 1] = 255;
  }
  layer.dirty = true;
  composite_layer(layer, {px, 16, 16}, Blend::kOver);
  for (std::uint32_t p : px) EXPECT_EQ(p, 0xFFFF0000u);
}

TEST(GlowLayer, ShapesOffTheLayerOrOfBadNumbersDrawNothing) {
  GlowLayer layer = layer_for(16, 16, 4);
  layer_glow(layer, -100, 8, 8, Rgb{255, 255, 255}, 1, Blend::kAdd);
  layer_puff(layer, 8, 1e30f, 8, Rgb{255, 255, 255}, 1, 1);
  layer_puff(layer, 8, 8, __builtin_nanf(""), Rgb{255, 255, 255}, 1, 1);
  EXPECT_FALSE(layer.dirty);
}

TEST(GlowLayer, RedrawingOnBandsGivesTheCellsOfDrawingInOrder) {
  // Overlapping shapes crossing the bands' edges, one off the layer; each
  // redraw clears what was drawn before.
  const Puff puffs[] = {{30, 40, 26, {46, 42, 40}, 0.8f, 0.5f},
                        {52, 61, 31, {200, 90, 30}, 0.6f, 0.0f},
                        {-90, 30, 10, {255, 255, 255}, 1.0f, 0.0f}};
  const Glow glows[] = {{44, 50, 40, {255, 200, 70}, 0.7f},
                        {70, 20, 22, {240, 90, 25}, 0.9f},
                        {-90, 30, 10, {255, 255, 255}, 1.0f}};
  for (const Blend blend : {Blend::kAdd, Blend::kOver}) {
    GlowLayer one_by_one = layer_for(100, 90, 4);
    for (const Puff& p : puffs) {
      layer_puff(one_by_one, p.cx, p.cy, p.radius, p.colour, p.alpha, p.warmth);
    }
    GlowLayer smoke = layer_for(100, 90, 4);
    GlowLayer fire = layer_for(100, 90, 4);
    layer_glow(smoke, 10, 10, 30, {255, 255, 255}, 1, Blend::kAdd);
    const LayerShapes both[] = {{&smoke, puffs, {}, Blend::kAdd}, {&fire, {}, glows, blend}};
    ASSERT_TRUE(redraw_layers(both, 8).has_value());
    EXPECT_EQ(smoke.cells, one_by_one.cells);
    EXPECT_TRUE(smoke.dirty);

    std::ranges::fill(one_by_one.cells, 0.0f);
    for (const Glow& g : glows) {
      layer_glow(one_by_one, g.cx, g.cy, g.radius, g.colour, g.alpha, blend);
    }
    EXPECT_EQ(fire.cells, one_by_one.cells);
    EXPECT_TRUE(fire.dirty);

    const LayerShapes off[] = {{&smoke, {}, {}, blend},
                               {&fire, {}, std::span(glows).last(1), blend}};
    ASSERT_TRUE(redraw_layers(off, 3).has_value());
    for (const GlowLayer* l : {&smoke, &fire}) {
      EXPECT_FALSE(l->dirty);
      EXPECT_TRUE(std::ranges::all_of(l->cells, [](float c) { return c == 0.0f; }));
    }
  }
}

TEST(GlowLayer, SpreadingDrawsTheSameBytesOnBothPathsAndLeavesSkippedPixels) {
  if (!has_avx2()) GTEST_SKIP() << "this processor has only the four-lane path";
  // Saturating glows and soft smoke over rows 7-45 of a canvas 61 wide (an
  // odd count of columns in a pixel pair) of noisy premultiplied pixels.
  GlowLayer layer = layer_for(61, 46, 4);
  layer_glow(layer, 20, 25, 30, {255, 230, 120}, 1.0f, Blend::kAdd);
  layer_glow(layer, 20, 25, 12, {255, 255, 255}, 1.0f, Blend::kAdd);
  layer_puff(layer, 45, 30, 25, {46, 42, 40}, 0.8f, 0.6f);
  std::mt19937 gen(99);
  std::uniform_int_distribution<std::uint32_t> byte(0, 255);
  std::vector<std::uint32_t> below(61 * 39);
  for (std::uint32_t& px : below) {
    const std::uint32_t a = byte(gen);
    px = a << 24 | (byte(gen) * a / 255) << 16 | (byte(gen) * a / 255) << 8 | byte(gen) * a / 255;
  }
  std::vector<std::uint8_t> skip(below.size());
  for (std::uint8_t& s : skip) s = byte(gen) < 64 ? 1 : 0;
  const auto columns = layer_columns(layer, 61);
  for (const Blend blend : {Blend::kAdd, Blend::kOver}) {
    for (const bool skipping : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(blend)) + (skipping ? " skipping" : ""));
      std::vector<std::uint32_t> out[2] = {below, below};
      for (int path = 0; path < 2; ++path) {
        force_sse2_for_testing(path == 1);
        composite_layer(
            layer, {out[path], 61, 39}, blend, 7, columns,
            skipping ? std::span<const std::uint8_t>(skip) : std::span<const std::uint8_t>());
      }
      force_sse2_for_testing(false);
      EXPECT_TRUE(out[0] == out[1]);
      std::size_t changed = 0;
      for (std::size_t i = 0; i < below.size(); ++i) {
        if (skipping && skip[i] != 0) {
          EXPECT_EQ(out[0][i], below[i]) << i;
        }
        changed += out[0][i] != below[i] ? 1 : 0;
      }
      EXPECT_GT(changed, 1000u);
    }
  }
}

}  // namespace
}  // namespace tw::fx
