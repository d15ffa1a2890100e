/*
 * Checks the drawing primitives on small surfaces. Each test draws, then reads single pixels at
 * index y * width + x, or adds up the alpha and compares it with the area worked out by geometry.
 * Pixels are premultiplied words with alpha in the top byte. Several tests pass broken input and
 * expect an untouched surface.
 */
#include "labs/render/draw.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

Surface make_surface(std::int32_t w, std::int32_t h) {
  auto s = Surface::make(w, h);
  EXPECT_TRUE(s.has_value());
  return std::move(*s);
}

// Adds up alpha as an area in pixels: an opaque pixel counts 1 and a half-covered edge pixel about
// 0.5, so the sum approaches the shape's true area times its opacity.
double coverage(std::span<const raster::Pixel> pixels) {
  double sum = 0;
  for (raster::Pixel p : pixels) sum += raster::alpha_of(p) / 255.0;
  return sum;
}

TEST(Surface, RefusesSidesTheRasteriserCannotHold) {
  EXPECT_FALSE(Surface::make(0, 5));
  EXPECT_FALSE(Surface::make(5, -1));
  EXPECT_FALSE(Surface::make(Surface::kMaxSide + 1, 1));
  auto s = Surface::make(3, 2);
  ASSERT_TRUE(s);
  // A new surface starts fully transparent, which the coverage checks rely on.
  EXPECT_EQ(coverage(s->pixels()), 0);
  EXPECT_EQ(s->pixels().size(), 6u);
}

TEST(FillRectRgb, FillsWholePixelsOpaquelyUnderTheTransform) {
  Surface s = make_surface(6, 4);
  fill_rect_rgb(s, 1, 1, 2, 1, 0x123456, {});
  // The transform maps x to 2x - 1, so the span from 2 to 3 becomes 3 to 5 and fills pixels 3 and
  // 4 of row 2.
  fill_rect_rgb(s, 2, 2, 1, 1, 0xFFFFFF, {.xx = 2, .yy = 1, .x0 = -1});
  const auto px = s.pixels();
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 6; ++x) {
      raster::Pixel want = 0;
      if (y == 1 && (x == 1 || x == 2)) want = 0xFF123456;
      if (y == 2 && (x == 3 || x == 4)) want = 0xFFFFFFFF;
      EXPECT_EQ(px[y * 6 + x], want) << x << "," << y;
    }
  }
}

TEST(FillRectRgb, DrawsNothingForANegativeOrNonFiniteRectangle) {
  Surface s = make_surface(4, 4);
  // A negative width is not turned round: the span from 1 to 3 stays empty.
  fill_rect_rgb(s, 3, 0, -2, 2, 0xFFFFFF, {});
  fill_rect_rgb(s, 0, 0, 2, -1, 0xFFFFFF, {});
  fill_rect_rgb(s, 0, 0, std::nan(""), 2, 0xFFFFFF, {});
  EXPECT_EQ(coverage(s.pixels()), 0);
}

TEST(FillPill, WithEqualSidesIsADiscOfThatDiameter) {
  Surface s = make_surface(20, 20);
  // The disc has its centre at (10, 10) and a radius of 8. Even the inner corner of pixel (3, 3)
  // is about 8.5 away, so that pixel stays empty.
  fill_pill(s, 2, 2, 16, 16, 0xFFFFFF, 255);
  const auto px = s.pixels();
  EXPECT_EQ(px[10 * 20 + 10], 0xFFFFFFFFu);
  EXPECT_EQ(px[10 * 20 + 3], 0xFFFFFFFFu);          // a pixel inside the rim
  EXPECT_GT(raster::alpha_of(px[10 * 20 + 2]), 0);  // on the rim
  EXPECT_EQ(px[10 * 20 + 1], 0u);
  EXPECT_EQ(px[3 * 20 + 3], 0u);  // the square's corner lies outside the disc
  EXPECT_NEAR(coverage(px), std::numbers::pi * 64, 2);
}

TEST(FillPill, IsAStadiumOfTheGivenBox) {
  Surface s = make_surface(30, 12);
  fill_pill(s, 1, 1, 28, 10, 0x00FF00, 128);
  const auto px = s.pixels();
  // Opacity 128 scales the colour as well, so full green is stored as 0x80 beside an alpha of
  // 0x80.
  EXPECT_EQ(px[6 * 30 + 15], 0x80008000u);
  EXPECT_EQ(px[0 * 30 + 15], 0u);
  EXPECT_EQ(px[6 * 30 + 0], 0u);
  // The two round ends make one circle of radius 5 and leave a middle of 18 by 10; half opacity
  // halves the sum.
  EXPECT_NEAR(coverage(px), 0.5 * (18 * 10 + std::numbers::pi * 25), 2);
}

TEST(StrokePolyline, HasRoundCapsBeyondBothEnds) {
  Surface s = make_surface(20, 20);
  const raster::PointD line[] = {{5, 10}, {15, 10}};
  // A width of 4 covers y from 8 to 12, and the caps of radius 2 reach from x 3 to 17. Row 13 and
  // column 1 therefore stay empty.
  stroke_polyline(s, line, 0xFFFFFF, 255, 4, {});
  const auto px = s.pixels();
  EXPECT_EQ(raster::alpha_of(px[9 * 20 + 4]), 255);  // cap before the start
  EXPECT_GT(raster::alpha_of(px[9 * 20 + 3]), 0);
  EXPECT_EQ(raster::alpha_of(px[9 * 20 + 15]), 255);  // cap after the end
  EXPECT_EQ(px[9 * 20 + 1], 0u);
  EXPECT_EQ(px[13 * 20 + 10], 0u);
  EXPECT_NEAR(coverage(px), 10 * 4 + std::numbers::pi * 4, 1);
}

TEST(RoundedRectPath, StartsAtTheTopEdgeWithHandlesAlongTheTangents) {
  const auto path = rounded_rect_path(10, 20, 100, 50, 10);
  ASSERT_TRUE(path);
  using V = Path::Verb;
  // Four edges and four corners in turn, closed at the end; the order fixes which point belongs to
  // which corner.
  const std::vector<V> want = {V::kMove, V::kLine,  V::kCubic, V::kLine,  V::kCubic,
                               V::kLine, V::kCubic, V::kLine,  V::kCubic, V::kClose};
  EXPECT_EQ(std::vector<V>(path->verbs().begin(), path->verbs().end()), want);
  const auto p = path->points();
  // The start lies one radius to the right of the box's corner. Point 1 ends the top edge, so
  // points 2 to 4 are the first corner's two handles and its end.
  EXPECT_DOUBLE_EQ(p[0].x, 20);
  EXPECT_DOUBLE_EQ(p[0].y, 20);
  // Top right corner: from (100, 20) to (110, 30); handles 4.477 from (110, 20).
  EXPECT_DOUBLE_EQ(p[2].x, 100 + 5.523);
  EXPECT_DOUBLE_EQ(p[2].y, 20);
  EXPECT_DOUBLE_EQ(p[3].x, 110);
  EXPECT_DOUBLE_EQ(p[3].y, 30 - 5.523);
  EXPECT_DOUBLE_EQ(p[4].x, 110);
  EXPECT_DOUBLE_EQ(p[4].y, 30);

  // A size or radius that is not finite gives no path at all, and fill_path_rgb takes such an
  // empty result and draws nothing.
  EXPECT_FALSE(rounded_rect_path(0, 0, std::nan(""), 1, 1));
  EXPECT_FALSE(rounded_rect_path(0, 0, 1, 1, std::numeric_limits<double>::infinity()));
}

TEST(FillPathRgb, ComposesSourceOverInPremultipliedPixels) {
  Surface s = make_surface(8, 8);
  fill_rect_rgb(s, 0, 0, 8, 8, 0x0000FF, {});
  // Radius 0 gives a plain rectangle. Red adds 0x80 and the blue below keeps 127/255, that is
  // 0x7F; the alphas add up to 0xFF again.
  fill_path_rgb(s, rounded_rect_path(0, 0, 8, 8, 0), 0xFF0000, 128, {});
  // Red at 128/255 over opaque blue.
  EXPECT_EQ(s.pixels()[27], 0xFF80007Fu);
  fill_path_rgb(s, std::nullopt, 0xFFFFFF, 255, {});
  EXPECT_EQ(s.pixels()[27], 0xFF80007Fu);
}

TEST(Primitives, ASingularTransformDrawsNothingAndSpoilsNothingAfter) {
  Surface s = make_surface(4, 4);
  // Both scales are zero, so the whole plane falls onto one point and the matrix has no inverse.
  const Affine flat{.xx = 0, .yy = 0};
  fill_rect_rgb(s, 0, 0, 4, 4, 0xFFFFFF, flat);
  fill_path_rgb(s, rounded_rect_path(0, 0, 4, 4, 1), 0xFFFFFF, 255, flat);
  Path bad;
  bad.move_to(0, 0);
  bad.line_to(std::nan(""), 1);
  stroke_round(s, bad, 0xFFFFFF, 1, {});
  EXPECT_EQ(coverage(s.pixels()), 0);
  // Draws on the same surface once more, to show that the refused calls left no lasting error
  // behind.
  fill_rect_rgb(s, 0, 0, 1, 1, 0xFFFFFF, {});
  EXPECT_EQ(s.pixels()[0], 0xFFFFFFFFu);
}

TEST(DrawImage, ScalesThePictureWithTheChosenFilter) {
  Surface s = make_surface(4, 2);
  const raster::Pixel picture[] = {0xFF0000FF, 0x80800000};
  // With the nearest filter a scale of 2 turns each source pixel into a 2 by 2 block, with no
  // mixed colours at the border between them.
  draw_image(s, picture, 2, 1, {.xx = 2, .yy = 2}, ImageFilter::kNearest);
  const auto px = s.pixels();
  EXPECT_EQ(std::vector<raster::Pixel>(px.begin(), px.end()),
            (std::vector<raster::Pixel>{0xFF0000FF, 0xFF0000FF, 0x80800000, 0x80800000, 0xFF0000FF,
                                        0xFF0000FF, 0x80800000, 0x80800000}));
  // A count that does not match the size draws nothing.
  Surface t = make_surface(2, 2);
  // The picture has two pixels but the size asks for four; drawing it would read past the end of
  // the array.
  draw_image(t, picture, 2, 2, {}, ImageFilter::kBilinear);
  EXPECT_EQ(coverage(t.pixels()), 0);
}

}  // namespace
}  // namespace tw::labs
