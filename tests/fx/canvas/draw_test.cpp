/*
 * Draws discs, glows, rings, hearts, strokes, lines, textured triangles and other shapes into
 * small in-memory canvases and checks the resulting pixels. A pixel is read as a premultiplied
 * 32-bit word with blue in the low byte and alpha in the high byte. Expected values come from
 * worked constants, from slow references computed in the test, or from a second drawing of the
 * same scene by another route, compared word for word. A table of primitives lets the edge and
 * bad-number tests put many shapes through the same checks. The canvases lie between guard words,
 * except in the last test, which compares plain buffers.
 */
#include "fx/canvas/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fx/canvas/canvas.h"
#include "fx/cpu/cpu.h"

namespace tw::fx {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// With white, each premultiplied colour channel equals the alpha, so an expected pixel is one byte
// repeated four times, such as 0x7F7F7F7F at half coverage.
constexpr Rgb kWhite{255, 255, 255};
constexpr std::uint32_t kGuard = 0xDEADBEEF;

// A canvas with guard words either side of its span, to show a primitive
// never writes outside it.
struct Guarded {
  Guarded(std::int32_t w, std::int32_t h)
      : width(w), height(h), words(static_cast<std::size_t>(w * h) + 8, kGuard) {
    // Four guard words stay at each end, and the pixels between them start at 0. A 5 × 5 canvas
    // thus takes 33 words, with its pixels at indices 4 to 28.
    std::fill(words.begin() + 4, words.end() - 4, 0u);
  }
  // The returned canvas views `words` and owns nothing, so this object must outlive it and `words`
  // must not be resized while it is in use.
  Canvas canvas() {
    return {std::span(words).subspan(4, static_cast<std::size_t>(width * height)), width, height};
  }
  // Rows are stored without padding. The coordinates are not checked, so they must lie within the
  // width and height; in a band canvas, y counts from the band's first row.
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return words[4 + static_cast<std::size_t>(y * width + x)];
  }
  bool guards_intact() const {
    for (int i = 0; i < 4; ++i) {
      if (words[static_cast<std::size_t>(i)] != kGuard || words[words.size() - 1 - i] != kGuard)
        return false;
    }
    return true;
  }
  // Counts the pixels that are not 0, leaving out the guards, which would otherwise add 8. A pixel
  // painted with a fully transparent result still counts as unlit.
  int lit() const {
    int n = 0;
    for (std::size_t i = 4; i + 4 < words.size(); ++i) n += words[i] != 0;
    return n;
  }
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint32_t> words;
};

std::uint32_t alpha_of(std::uint32_t px) {
  return px >> 24;
}

// In a premultiplied pixel no colour channel may exceed the alpha: 0x7F7F7F7F passes, while
// 0x7F800000 fails because its red is 0x80.
bool premultiplied(std::uint32_t px) {
  const std::uint32_t a = px >> 24;
  return (px & 0xFF) <= a && ((px >> 8) & 0xFF) <= a && ((px >> 16) & 0xFF) <= a;
}

struct Primitive {
  std::string name;
  // For the lines `r` only places the two ends, so a negative value swaps them and still gives a
  // line to draw.
  bool sized;  // a size below 0 makes nothing (lines have none)
  // Draws the primitive centred at (x, y) with size `r`.
  std::function<void(Canvas, float x, float y, float r)> draw;
};

const std::vector<Primitive>& primitives() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid in every test.
  static const std::vector<Primitive> all = {
      {"disc over", true,
       [](Canvas c, float x, float y, float r) { fill_disc(c, x, y, r, kWhite, 1, Blend::kOver); }},
      {"disc add", true,
       [](Canvas c, float x, float y, float r) { fill_disc(c, x, y, r, kWhite, 1, Blend::kAdd); }},
      {"add glow", true,
       [](Canvas c, float x, float y, float r) { add_glow(c, x, y, r, kWhite, 1); }},
      {"blend glow", true,
       [](Canvas c, float x, float y, float r) { blend_glow(c, x, y, r, kWhite, 1); }},
      {"ring", true,
       [](Canvas c, float x, float y, float r) { add_ring(c, x, y, r, r / 2, kWhite, 1); }},
      {"rect", true,
       [](Canvas c, float x, float y, float r) {
         fill_rotated_rect(c, x, y, r, r / 2, 0.3f, kWhite, 1);
       }},
      {"ellipse", true,
       [](Canvas c, float x, float y, float r) {
         fill_ellipse(c, x, y, r, r / 2, 0.3f, kWhite, 1);
       }},
      {"heart", true,
       [](Canvas c, float x, float y, float r) {
         fill_heart(c, x, y, r, 0.3f, Rgb{255, 40, 80}, 1);
       }},
      {"stroke", true,
       [](Canvas c, float x, float y, float r) {
         stroke_discs(c, x - r, y - r / 3, x + r, y + r / 3, r / 3, kWhite, 1, Blend::kAdd);
       }},
      {"line", false,
       [](Canvas c, float x, float y, float r) {
         draw_line(c, x - r, y - r / 3, x + r, y + r / 3, kWhite, 1, Blend::kOver);
       }},
      {"steep line", false,
       [](Canvas c, float x, float y, float r) {
         // Runs mostly along y and from the greater y to the smaller, so the table covers a
         // reversed, steep line as well as the shallow one above.
         draw_line(c, x + r / 3, y + r, x - r / 3, y - r, kWhite, 1, Blend::kAdd);
       }},
  };
  return all;
}

TEST(Draw, ARadiusZeroDiscOnAPixelCentrePaintsHalfItsAlpha) {
  Guarded g(5, 5);
  fill_disc(g.canvas(), 2.5f, 2.5f, 0, kWhite, 1, Blend::kOver);
  // Weight 0.5: every channel 0.5 × 255 = 127.5, truncated.
  EXPECT_EQ(g.at(2, 2), 0x7F7F7F7Fu);
  EXPECT_EQ(g.lit(), 1);
}

TEST(Draw, AdditiveWhiteAtFullAlphaSaturatesAndStays) {
  Guarded g(5, 5);
  // The first disc already brings the centre to 255 in each channel. The next two must leave it
  // there, where a sum that wrapped would give 254 after the second.
  for (int i = 0; i < 3; ++i) fill_disc(g.canvas(), 2.5f, 2.5f, 1.5f, kWhite, 1, Blend::kAdd);
  EXPECT_EQ(g.at(2, 2), 0xFFFFFFFFu);
}

TEST(Draw, SourceOverAtFullCoverageReplacesThePixelByTheOpaqueColour) {
  Guarded g(5, 5);
  // Index 12 is pixel (2, 2), as 2 × 5 + 2 = 12. It starts half transparent and coloured, so any
  // part of the old value left by the blend would show in the result.
  g.canvas().pixels[12] = 0x80402010;
  fill_rotated_rect(g.canvas(), 2.5f, 2.5f, 2, 2, 0, Rgb{10, 20, 300}, 1);
  EXPECT_EQ(g.at(2, 2), 0xFF0A14FFu);  // blue limited to 255
}

TEST(Draw, AHorizontalLineOnARowCentreLightsOneRowAndBetweenRowsSplitsEvenly) {
  Guarded centre(20, 20);
  // Row 10 has its centre at y = 10.5, so the line gives that row its full weight and the rows on
  // both sides none.
  draw_line(centre.canvas(), 2, 10.5f, 12, 10.5f, kWhite, 1, Blend::kOver);
  for (std::int32_t x = 2; x <= 12; ++x) {
    EXPECT_EQ(centre.at(x, 10), 0xFFFFFFFFu) << x;
    EXPECT_EQ(centre.at(x, 9), 0u) << x;
    EXPECT_EQ(centre.at(x, 11), 0u) << x;
  }
  Guarded between(20, 20);
  draw_line(between.canvas(), 2, 10, 12, 10, kWhite, 1, Blend::kOver);
  for (std::int32_t x = 2; x <= 12; ++x) {
    EXPECT_EQ(between.at(x, 9), 0x7F7F7F7Fu) << x;
    EXPECT_EQ(between.at(x, 10), 0x7F7F7F7Fu) << x;
  }
  // Columns 2 to 12 are 11 pixels on each of two rows, which makes 22, so nothing is lit beyond
  // the ends of the line or on a third row.
  EXPECT_EQ(between.lit(), 22);
}

TEST(Draw, TinyHeartsAndThinEllipsesDrawNothing) {
  Guarded g(20, 20);
  // These three sizes lie just below the cut-offs, 0.5 for a heart and 0.05 for either radius of
  // an ellipse. The sizes drawn afterwards are exactly at them, which shows that the limits
  // themselves are accepted.
  fill_heart(g.canvas(), 10, 10, 0.49f, 0, kWhite, 1);
  fill_ellipse(g.canvas(), 10, 10, 0.049f, 8, 0, kWhite, 1);
  fill_ellipse(g.canvas(), 10, 10, 8, 0.049f, 0, kWhite, 1);
  EXPECT_EQ(g.lit(), 0);
  fill_heart(g.canvas(), 10, 10, 0.5f, 0, kWhite, 1);
  fill_ellipse(g.canvas(), 10, 10, 0.05f, 8, 0, kWhite, 1);
  EXPECT_GT(g.lit(), 0);
}

TEST(Draw, ShapesStraddlingAnEdgeChangeOnlyInsidePixelsAndKeepPremultiplication) {
  // The points are the middles of the four sides and two opposite corners. A size of 5 makes the
  // shapes reach across the edge while part of them stays on the canvas.
  const struct { float x, y; } edges[] = {{0, 8}, {16, 8}, {8, 0}, {8, 16}, {0, 0}, {16, 16}};
  for (const auto& p : primitives()) {
    for (const auto& e : edges) {
      Guarded g(16, 16);
      p.draw(g.canvas(), e.x, e.y, 5);
      EXPECT_TRUE(g.guards_intact()) << p.name << " at " << e.x << "," << e.y;
      EXPECT_GT(g.lit(), 0) << p.name << " at " << e.x << "," << e.y;
      for (std::uint32_t px : g.canvas().pixels) EXPECT_TRUE(premultiplied(px)) << p.name;
    }
  }
}

TEST(Draw, UnusableNumbersDrawNothingOrTheClippedInsideAndEndPromptly) {
  const float bad[] = {kNaN, kInf, -kInf, 1e30f, -1e30f};
  for (const auto& p : primitives()) {
    for (const float v : bad) {
      Guarded off(16, 16);
      // Each unusable value is tried as x and then as y on the same canvas, so one count of 0 at
      // the end covers both draws.
      p.draw(off.canvas(), v, 8, 4);
      p.draw(off.canvas(), 8, v, 4);
      EXPECT_TRUE(off.guards_intact()) << p.name << " " << v;
      EXPECT_EQ(off.lit(), 0) << p.name << " centre " << v;

      // A huge size may cover the canvas, never more.
      Guarded big(16, 16);
      // Only the guards are checked here, because an infinite or 1e30 size may rightly light
      // pixels, while NaN and the negative values may light none.
      p.draw(big.canvas(), 8, 8, v);
      EXPECT_TRUE(big.guards_intact()) << p.name << " size " << v;
    }
    Guarded none(16, 16);
    // Lines are left out since a size of −3 merely exchanges their ends. The two draws after this
    // one apply to them too: with size 5, a centre at 40 or −40 keeps every shape off a 16 × 16
    // canvas.
    if (p.sized) p.draw(none.canvas(), 8, 8, -3);
    p.draw(none.canvas(), 40, 40, 5);
    p.draw(none.canvas(), -40, 8, 5);
    EXPECT_EQ(none.lit(), 0) << p.name << ": a negative size or off the canvas";
  }
}

TEST(Draw, ALineFarLongerThanTheCanvasDrawsItsPartOnTheCanvas) {
  Guarded far(16, 16);
  draw_line(far.canvas(), -1e6f, 8.5f, 1e6f, 8.5f, kWhite, 1, Blend::kOver);
  for (std::int32_t x = 0; x < 16; ++x) EXPECT_EQ(far.at(x, 8), 0xFFFFFFFFu) << x;
  EXPECT_EQ(far.lit(), 16);

  // 2^31 steps each; only those on the canvas are walked.
  Guarded endless(16, 16);
  draw_line(endless.canvas(), 4.5f, 8.5f, kInf, 8.5f, kWhite, 1, Blend::kOver);
  for (std::int32_t x = 4; x < 16; ++x) EXPECT_EQ(endless.at(x, 8), 0xFFFFFFFFu) << x;
  draw_line(endless.canvas(), kInf, 3.5f, -kInf, 3.5f, kWhite, 1, Blend::kOver);
  draw_line(endless.canvas(), 3e9f, 3.5f, -3e9f, 3.5f, kWhite, 1, Blend::kOver);
  EXPECT_TRUE(endless.guards_intact());
  // Columns 4 to 15 of row 8 make 12 pixels, so the two later lines along row 3, whose ends are
  // infinite or at ±3e9, must have added nothing.
  EXPECT_EQ(endless.lit(), 12);
}

// Builds the reference by drawing every disc of the stroke, on or off the canvas. The last two
// strokes pass the canvas by more than their radius, so both drawings of them stay blank.
TEST(Draw, AStrokeClippedToTheCanvasDrawsWhatAllItsDiscsWould) {
  const struct {
    float x0, y0, x1, y1, r;
  } strokes[] = {{4.5f, 8.5f, 27.5f, 8.5f, 2}, {-300.3f, 5.2f, 500.7f, 12.9f, 1.5f},
                 {10, -900, 20, 900, 0.4f},    {31.9f, 15.9f, 31.9f, 15.9f, 3},
                 {-50, 4, -10, 12, 2},         {40, -5, 40, 30, 6}};
  for (const auto& s : strokes) {
    SCOPED_TRACE(::testing::Message() << s.x0 << "," << s.y0 << " " << s.x1 << "," << s.y1);
    Guarded clipped(32, 16);
    stroke_discs(clipped.canvas(), s.x0, s.y0, s.x1, s.y1, s.r, kWhite, 0.6f, Blend::kAdd);
    Guarded every(32, 16);
    const float dx = s.x1 - s.x0;
    const float dy = s.y1 - s.y0;
    // The discs are spaced 0.6 of the radius apart, but at least 0.5. The first stroke is 23 long
    // with radius 2, so 23 / 1.2 = 19.2 gives 20 steps and 21 discs. The minimum of 1 serves the
    // stroke whose ends coincide: without it, `along` would be 0 / 0.
    const std::int32_t n =
        std::max(1, static_cast<std::int32_t>(
                        std::ceil(std::sqrt(dx * dx + dy * dy) / std::max(0.6f * s.r, 0.5f))));
    for (std::int32_t i = 0; i <= n; ++i) {
      const float along = static_cast<float>(i) / static_cast<float>(n);
      // The alpha falls as the step count grows: 20 steps give 0.6 / 1.4, about 0.43. The count is
      // that of the whole stroke, so clipping may skip discs but must not change `n`, or the
      // remaining discs would differ in place and strength.
      fill_disc(every.canvas(), s.x0 + along * dx, s.y0 + along * dy, s.r, kWhite,
                0.6f / (0.02f * static_cast<float>(n) + 1.0f), Blend::kAdd);
    }
    // The comparison is exact and takes in the guard words. The positions must therefore round as
    // in the stroke itself, and a rearranged but equal formula could change a pixel.
    EXPECT_EQ(clipped.words, every.words);
    EXPECT_TRUE(clipped.guards_intact());
  }
}

TEST(Draw, GlowsFadeToNothingAtTheirRadius) {
  Guarded g(21, 21);
  add_glow(g.canvas(), 10.5f, 10.5f, 6, kWhite, 1);
  EXPECT_EQ(g.at(10, 10), 0xFFFFFFFFu);
  // These pixels are 3 and 5 from the centre. With the weight (1 − d / 6)^2 they get 0.25 and
  // about 0.028, so alphas near 63 and 7.
  EXPECT_GT(alpha_of(g.at(13, 10)), alpha_of(g.at(15, 10)));
  EXPECT_EQ(g.at(16, 10), 0u);  // 6 from the centre
  EXPECT_EQ(g.at(14, 14), 0u);  // diagonal 5.66: (1 - 0.943)^2 × 255 < 1
}

TEST(Draw, ShapesDrawnBandByBandMatchTheWholeCanvas) {
  // Steep, shallow, reversed and off-canvas lines, over and added, crossing;
  // a glow, a disc, rings (one with a hole wider than a band) and disc
  // strokes. Each draws with its whole-canvas form when given no band.
  using Draw = std::function<void(Canvas, std::optional<Band>)>;
  const auto line = [](float x0, float y0, float x1, float y1, Blend blend) -> Draw {
    // The parameters are captured by value because the returned function is called after `line`
    // has returned, when references to them would dangle.
    return [=](Canvas c, std::optional<Band> b) {
      const Rgb colour{200, 120, 40};
      if (b) return draw_line(c, x0, y0, x1, y1, colour, 0.8f, blend, *b);
      draw_line(c, x0, y0, x1, y1, colour, 0.8f, blend);
    };
  };
  const auto ring = [](float cx, float cy, float radius, float width) -> Draw {
    return [=](Canvas c, std::optional<Band> b) {
      const Rgb colour{90, 160, 255};
      if (b) return add_ring(c, cx, cy, radius, width, colour, 0.6f, *b);
      add_ring(c, cx, cy, radius, width, colour, 0.6f);
    };
  };
  const auto discs = [](float x0, float y0, float x1, float y1, float radius, Blend blend) -> Draw {
    return [=](Canvas c, std::optional<Band> b) {
      const Rgb colour{255, 150, 40};
      if (b) return stroke_discs(c, x0, y0, x1, y1, radius, colour, 0.7f, blend, *b);
      stroke_discs(c, x0, y0, x1, y1, radius, colour, 0.7f, blend);
    };
  };
  const Draw shapes[] = {
      line(-3, 2.2f, 25, 14.7f, Blend::kOver),
      line(20.5f, -4, 3.1f, 21, Blend::kAdd),
      line(11, 16.9f, 11.4f, 0.2f, Blend::kOver),
      line(0, 8.5f, 23, 8.5f, Blend::kAdd),
      line(30, 30, -8, -9, Blend::kOver),
      [](Canvas c, std::optional<Band> b) {
        if (b) return add_glow(c, 9.3f, 7.8f, 8.5f, Rgb{255, 200, 90}, 0.7f, *b);
        add_glow(c, 9.3f, 7.8f, 8.5f, Rgb{255, 200, 90}, 0.7f);
      },
      [](Canvas c, std::optional<Band> b) {
        if (b) return fill_disc(c, 15.6f, 12.3f, 3.2f, Rgb{30, 90, 200}, 0.8f, Blend::kOver, *b);
        fill_disc(c, 15.6f, 12.3f, 3.2f, Rgb{30, 90, 200}, 0.8f, Blend::kOver);
      },
      ring(12.2f, 9.1f, 7.5f, 1.5f),
      ring(3, 20, 30, 4),
      discs(-2, 15.5f, 26, 1.2f, 1.7f, Blend::kAdd),
      discs(4.5f, -6, 6.2f, 30, 0.8f, Blend::kOver),
  };
  Guarded whole(23, 17);
  // The shapes overlap, and some blend over while others add, so their order affects the pixels.
  // The bands below must go through the same list in the same order.
  for (const Draw& draw : shapes) draw(whole.canvas(), std::nullopt);
  // The canvas has 23 × 17 = 391 pixels. Having more than half of them lit keeps the comparison
  // from passing on mostly blank bands.
  ASSERT_GT(whole.lit(), 200);
  for (const std::int32_t rows : {1, 5, 6, 17}) {
    SCOPED_TRACE(rows);
    for (std::int32_t first = 0; first < 17; first += rows) {
      // The last band may be shorter: with 5 rows the bands start at 0, 5, 10 and 15, and the last
      // has 2 rows.
      const std::int32_t height = std::min(rows, 17 - first);
      Guarded band(23, height);
      for (const Draw& draw : shapes) {
        // The row limits name all 17 rows, so it is the canvas height and `band_start` that
        // confine the drawing. Canvas row `first + y` lands in band row y.
        draw(band.canvas(), Band{.first_row = 0, .end_row = 17, .band_start = first});
      }
      EXPECT_TRUE(band.guards_intact());
      for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < 23; ++x) {
          ASSERT_EQ(band.at(x, y), whole.at(x, first + y)) << x << "," << first + y;
        }
      }
    }
  }
  // Rows asked for beyond the band's own are not drawn.
  Guarded limited(23, 6);
  draw_line(limited.canvas(), 0, 0, 0.5f, 17, kWhite, 1, Blend::kOver,
            {.first_row = 8, .end_row = 9, .band_start = 6});
  for (std::int32_t y = 0; y < 6; ++y) {
    // Canvas row 8 in a band that starts at row 6 is band row 2. The line crosses all the band's
    // rows, so the limits are what keep the others dark.
    EXPECT_EQ(limited.at(0, y) != 0, y == 2) << y;
  }
}

TEST(Draw, ARingOfNoWidthDrawsNothing) {
  Guarded g(21, 21);
  add_ring(g.canvas(), 10, 10, 5, 0, kWhite, 1);
  add_ring(g.canvas(), 10, 10, 5, -2, kWhite, 1);
  EXPECT_EQ(g.lit(), 0);
  add_ring(g.canvas(), 10.5f, 10.5f, 5, 1, kWhite, 1);
  EXPECT_EQ(g.at(10, 10), 0u);           // the centre stays dark
  // The centre of this pixel is (15.5, 10.5), exactly 5 from the ring's centre.
  EXPECT_EQ(g.at(15, 10), 0xFFFFFFFFu);  // on the ring
}

// A 4 × 4 texture whose texel (x, y) is opaque with blue x and green y.
std::vector<std::uint32_t> ramp() {
  std::vector<std::uint32_t> t;
  for (std::uint32_t y = 0; y < 4; ++y) {
    for (std::uint32_t x = 0; x < 4; ++x) t.push_back(0xFF000000u | y << 8 | x);
  }
  return t;
}

TEST(Draw, ATexturedTriangleCopiesTexelsIntoItsBandOnly) {
  const auto texture = ramp();
  // A band of canvas rows 4-7 of a 8-wide canvas; the square's two halves map
  // texture to canvas one to one, offset by (2, 4).
  Guarded band(8, 4);
  const Texture tex{texture, 4, 4};
  const std::array<PointF, 3> uv1{{{0, 0}, {4, 0}, {0, 4}}};
  const std::array<PointF, 3> uv2{{{4, 0}, {4, 4}, {0, 4}}};
  const Band rows{.first_row = 0, .end_row = 100, .band_start = 4};
  // The two triangles share the diagonal x + y = 10, which passes through pixel centres such as
  // (5.5, 4.5). If both draw such a pixel they write the same opaque texel, so the order of the
  // calls does not show.
  fill_textured_triangle(band.canvas(), {{{2, 4}, {6, 4}, {2, 8}}}, uv1, tex, 1, 0, rows);
  fill_textured_triangle(band.canvas(), {{{6, 4}, {6, 8}, {2, 8}}}, uv2, tex, 1, 0, rows);
  EXPECT_TRUE(band.guards_intact());
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(band.at(x + 2, y), texture[static_cast<std::size_t>(y * 4 + x)]) << x << "," << y;
    }
  }
  EXPECT_EQ(band.lit(), 16);

  // Limited to rows [5, 6), brightened and lifted.
  Guarded lit(8, 4);
  // Canvas row 5 is band row 1 and takes texture row 1. Brightness multiplies a channel, then the
  // lift adds its share of 255, so 0.5 adds 127.5.
  fill_textured_triangle(lit.canvas(), {{{2, 4}, {6, 4}, {2, 8}}}, uv1, tex, 2, 0.5f,
                         {.first_row = 5, .end_row = 6, .band_start = 4});
  // Texel (0, 1): blue 0 and red 0 become 127.5, green 1 × 2 + 127.5.
  EXPECT_EQ(lit.at(2, 1), 0xFF7F817Fu);
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) {
      if (y != 1) {
        EXPECT_EQ(lit.at(x, y), 0u) << x << "," << y;
      }
    }
  }

  Guarded flat(8, 4);
  // The corners lie on one line: the doubled area is 4 × 4 − 8 × 2 = 0, so there is no inside to
  // fill.
  fill_textured_triangle(flat.canvas(), {{{0, 4}, {4, 6}, {8, 8}}}, uv1, tex, 1, 0, rows);
  EXPECT_EQ(flat.lit(), 0);
}

TEST(Draw, ATexturedTriangleFillsExactlyThePixelsItsInsideTestPasses) {
  // The test of each pixel centre in the corners' box, one at a time,
  // against triangles of every kind: ordinary, slivers, nearly flat, huge and
  // far off the canvas.
  const auto passes = [](const std::array<PointF, 3>& c, std::int32_t x, std::int32_t y) {
    const auto [x0, y0] = c[0];
    const auto [x1, y1] = c[1];
    const auto [x2, y2] = c[2];
    // Twice the signed area. Its sign depends on the order of the corners and cancels in the
    // divisions below, so both windings are filled.
    const float area = (y2 - y0) * (x1 - x0) - (x2 - x0) * (y1 - y0);
    // Written as a negated comparison so that a NaN area is rejected along with the nearly flat
    // ones.
    if (!(std::abs(area) >= 0.001f)) return false;
    // Within the corners' box, whose edges are rounded outwards.
    if (x < std::floor(std::min({x0, x1, x2})) || x > std::ceil(std::max({x0, x1, x2})) ||
        y < std::floor(std::min({y0, y1, y2})) || y > std::ceil(std::max({y0, y1, y2}))) {
      return false;
    }
    const float px = static_cast<float>(x) + 0.5f;
    const float py = static_cast<float>(y) + 0.5f;
    const float y0p = y0 - py;
    const float y1p = y1 - py;
    const float y2p = y2 - py;
    const float b0 = ((x1 - px) * y2p - y1p * (x2 - px)) / area;
    const float b1 = ((x2 - px) * y0p - (x0 - px) * y2p) / area;
    const float b2 = 1.0f - b0 - b1;
    // The tolerance is a share of the triangle, not of a pixel. Where a corner lies 30000 pixels
    // from the opposite edge, 0.002 reaches about 60 pixels past that edge, which is why the box
    // test above is needed as well.
    return b0 >= -0.002f && b1 >= -0.002f && b2 >= -0.002f;
  };
  // The single texel colour is opaque and not 0, and brightness 1 with lift 0 keeps it so, which
  // lets a pixel that is not 0 stand for one that was drawn.
  const std::vector<std::uint32_t> texels(64, 0xFF102030u);
  const Texture tex{texels, 8, 8};
  std::mt19937 gen(12345);
  std::uniform_real_distribution<float> near(-20.0f, 80.0f);
  std::uniform_real_distribution<float> far(-3e4f, 3e4f);
  std::uniform_real_distribution<float> nudge(-0.05f, 0.05f);
  std::int64_t drawn = 0;
  for (int i = 0; i < 1500; ++i) {
    // Initialisers in braces are evaluated from left to right, so the generator's values reach the
    // corners in a fixed order. The same in a function's arguments would leave that order open.
    std::array<PointF, 3> c{
        {{near(gen), near(gen)}, {near(gen), near(gen)}, {near(gen), near(gen)}}};
    // Of each five triangles, one has its third corner close to the midpoint of the other two, one
    // has a corner far away, and one is a tall sliver with two corners at nearly the same x.
    if (i % 5 == 1) c[2] = {(c[0].x + c[1].x) / 2 + nudge(gen), (c[0].y + c[1].y) / 2 + nudge(gen)};
    if (i % 5 == 2) c[1] = {far(gen), far(gen)};
    if (i % 5 == 3) c[2] = {c[0].x + nudge(gen), far(gen)};
    Guarded g(64, 48);
    fill_textured_triangle(g.canvas(), c, {{{0, 0}, {8, 0}, {0, 8}}}, tex, 1, 0, {0, 48, 0});
    ASSERT_TRUE(g.guards_intact());
    for (std::int32_t y = 0; y < 48; ++y) {
      for (std::int32_t x = 0; x < 64; ++x) {
        ASSERT_EQ(g.at(x, y) != 0, passes(c, x, y)) << i << ": " << x << "," << y;
        drawn += g.at(x, y) != 0 ? 1 : 0;
      }
    }
  }
  // Guards against a run in which both sides agree only because next to nothing was drawn.
  EXPECT_GT(drawn, 100000);
}

TEST(Draw, TexturedTrianglesDrawTheSameBytesOnTheEightAndFourLanePaths) {
  if (!has_avx2()) GTEST_SKIP() << "this processor has only the four-lane path";
  // Scenes of ordinary, sliver and huge triangles over a band 61 pixels
  // wide (rows ending between lane groups) of a noisy texture, plain and
  // recoloured, with and without a mask of pixels already drawn.
  std::mt19937 gen(777);
  std::uniform_int_distribution<std::uint32_t> word;
  std::vector<std::uint32_t> texels(24 * 17);
  for (std::uint32_t& t : texels) t = word(gen);
  const Texture tex{texels, 24, 17};
  std::uniform_real_distribution<float> near(-15.0f, 75.0f);
  std::uniform_real_distribution<float> far(-3e4f, 3e4f);
  // The texture is 24 × 17, so this range also gives coordinates below 0 and beyond both far
  // edges, where the two paths must agree too.
  std::uniform_real_distribution<float> uv(-4.0f, 30.0f);
  std::vector<std::array<std::array<PointF, 3>, 2>> scene;
  for (int i = 0; i < 300; ++i) {
    std::array<PointF, 3> c{
        {{near(gen), near(gen)}, {near(gen), near(gen)}, {near(gen), near(gen)}}};
    if (i % 4 == 1) c[2] = {(c[0].x + c[1].x) / 2 + 0.03f, (c[0].y + c[1].y) / 2};
    if (i % 4 == 2) c[1] = {far(gen), far(gen)};
    scene.push_back({c, {{{uv(gen), uv(gen)}, {uv(gen), uv(gen)}, {uv(gen), uv(gen)}}}});
  }
  const struct { float brightness, lift; } looks[] = {{1, 0}, {0.62f, 0}, {1.12f, 0.3f}};
  // Canvas rows 6 to 39 fall on rows 3 to 36 of the 40-row buffer, so the limits cut at both the
  // top and the bottom.
  const Band rows{.first_row = 6, .end_row = 40, .band_start = 3};
  for (const auto& look : looks) {
    for (const bool masked : {false, true}) {
      SCOPED_TRACE(std::to_string(look.brightness) + (masked ? " masked" : ""));
      struct Drawn {
        std::vector<std::uint32_t> pixels;
        std::vector<std::uint8_t> mask;
      } drawn[2];
      for (int path = 0; path < 2; ++path) {
        // Path 0 runs with the wider lanes and path 1 is forced to four. A width of 61 leaves 5
        // pixels over after groups of eight and 1 after groups of four.
        force_sse2_for_testing(path == 1);
        Drawn& d = drawn[path];
        d.pixels.assign(61 * 40, 0x11223344u);
        // Without a mask the vector is empty, and that is what the call receives. Otherwise every
        // seventh pixel starts out marked as drawn.
        d.mask.assign(masked ? d.pixels.size() : 0, 0);
        for (std::size_t i = 0; i < d.mask.size(); i += 7) d.mask[i] = 1;
        for (const auto& [corners, at] : scene) {
          fill_textured_triangle({d.pixels, 61, 40}, corners, at, tex, look.brightness, look.lift,
                                 rows, d.mask);
        }
      }
      // Switched off once both paths have drawn, so that the forced setting does not carry over
      // into tests that run later.
      force_sse2_for_testing(false);
      EXPECT_TRUE(drawn[0].pixels == drawn[1].pixels);
      // The masks are compared as well as the pixels, so the paths must also agree on which pixels
      // they mark.
      EXPECT_TRUE(drawn[0].mask == drawn[1].mask);
      EXPECT_GT(
          std::ranges::count_if(drawn[0].pixels, [](std::uint32_t p) { return p != 0x11223344u; }),
          1000);
    }
  }
}

}  // namespace
}  // namespace tw::fx
