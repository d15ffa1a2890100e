/*
 * Checks how marks and bars become pixels, partly by comparing SVG text and partly by drawing into
 * small images and reading single pixels back. The renderer puts the first colour byte of the text
 * into the lowest byte of a pixel, which holds blue, so the text carries red and blue exchanged
 * and the two swaps cancel on screen. Blur yields no SVG text, and text marks are composited from
 * masks that a callback supplies. The bar tests compute a layout first and pass it to the function
 * that writes the SVG.
 */
#include "win/snip/draw.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::win {
namespace {

using snip::Mark;
using snip::MarkKind;
using snip::Point;
using snip::Rect;
using ::testing::HasSubstr;
using ::testing::Not;

CaptureImage filled(std::uint32_t w, std::uint32_t h, raster::Pixel p) {
  return {std::vector<raster::Pixel>(std::size_t{w} * h, p), w, h};
}

// Returns a reference, so tests both read and write through it. Nothing checks the range: x and y
// must lie inside the image.
raster::Pixel& at(CaptureImage& image, std::uint32_t x, std::uint32_t y) {
  return image.pixels[std::size_t{y} * image.width + x];
}

// The default colour has three different channels, so an exchange of red and blue cannot go
// unnoticed. A text mark gets its text set afterwards.
Mark mark_of(MarkKind kind, std::vector<Point> points, std::uint64_t level = 1,
             std::uint32_t colour = 0xE53935) {
  return {std::move(points), {}, level, colour, kind};
}

// Every number in an SVG text, in order.
std::vector<float> numbers_in(const std::string& text) {
  std::vector<float> out;
  const char* p = text.c_str();
  while (*p != 0) {
    // Values start after a quote, a space or a comma; "x1" is a name.
    const bool after_separator = p == text.c_str() || p[-1] == '"' || p[-1] == ' ' || p[-1] == ',';
    // A minus sign counts only with a digit behind it. Colours are passed over because their first
    // digit follows a '#', which is no separator.
    const bool starts = (*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9');
    if (!after_separator || !starts) {
      ++p;
      continue;
    }
    char* end = nullptr;
    out.push_back(std::strtof(p, &end));
    // strtof has consumed at least one digit here, so the loop always moves forward.
    p = end;
  }
  return out;
}

TEST(SnipDraw, SvgTextOfColoursAndNumbers) {
  // The first and last byte trade places, 0xE53935 becoming 3539E5; a grey reads the same both
  // ways.
  EXPECT_EQ(svg_colour(0xE53935), "#3539E5");
  EXPECT_EQ(svg_colour(0x1E88E5), "#E5881E");
  EXPECT_EQ(svg_colour(0x333333), "#333333");
  EXPECT_EQ(svg_number(3.0f), "3");
  EXPECT_EQ(svg_number(10.5f), "10.5");
  EXPECT_EQ(svg_number(0.25), "0.25");
  EXPECT_EQ(svg_number(0.1f), "0.1");
  // Large values are written out in full without an exponent. The digits are the exact value of
  // the float nearest to 1e20.
  EXPECT_EQ(svg_number(1e20f), "100000002004087734272");
}

TEST(SnipDraw, ShapeElements) {
  // Both corners are the same point, yet the rect is 1 wide and 1 high. The added 0.5 puts
  // coordinates on pixel centres.
  EXPECT_EQ(
      mark_svg(mark_of(MarkKind::kRect, {{10, 10}, {10, 10}}), 0, 0, 1.0),
      R"(<rect x="10.5" y="10.5" width="1" height="1" fill="none" stroke="#3539E5" stroke-width="4"/>)");
  // The corners may come in any order. With 100 taken off, x runs from 0 to 10 and y from 20 to
  // 40, giving the centre (5, 30) plus 0.5 and the radii 5 and 10. A width of 2 times the scale
  // 1.5 is 3.
  EXPECT_EQ(
      mark_svg(mark_of(MarkKind::kEllipse, {{110, 20}, {100, 40}}, 0), 100, 0, 1.5),
      R"(<ellipse cx="5.5" cy="30.5" rx="5" ry="10" fill="none" stroke="#3539E5" stroke-width="3"/>)");
  // A lone pen point gets a second one 0.01 to the right so it shows as a dot.
  EXPECT_EQ(
      mark_svg(mark_of(MarkKind::kPen, {{5, 5}}), 0, 0, 1.0),
      R"(<polyline points="5.5,5.5 5.51,5.5 " fill="none" stroke="#3539E5" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>)");
  EXPECT_THAT(
      mark_svg(mark_of(MarkKind::kMarker, {{0, 0}, {4, 0}}), 0, 0, 1.0),
      HasSubstr(
          R"(stroke-width="18" stroke-linecap="square" stroke-linejoin="round" style="mix-blend-mode:multiply"/>)"));
  // An arrow without length has no direction for its head, so the text is empty.
  EXPECT_EQ(mark_svg(mark_of(MarkKind::kArrow, {{3, 3}, {3, 3}}), 0, 0, 1.0), "");
  EXPECT_EQ(mark_svg(mark_of(MarkKind::kBlur, {{0, 0}, {9, 9}}), 0, 0, 1.0), "");
}

TEST(SnipDraw, ArrowHeadFollowsTheWidthAndLength) {
  const std::string svg = mark_svg(mark_of(MarkKind::kArrow, {{0, 0}, {10, 0}}), 0, 0, 1.0);
  // x1 y1 x2 y2 width, then the tip and the two base corners.
  const std::vector<float> n = numbers_in(svg);
  // Four line ends, one width and three head points of two numbers each make 11. The indices below
  // depend on that order.
  ASSERT_EQ(n.size(), 11u) << svg;
  EXPECT_FLOAT_EQ(n[2], 5.5f);  // one past the base of a 6-long head
  EXPECT_FLOAT_EQ(n[5], 10.5f);
  // The width is 4, so 4w + 8 would be 24, longer than the arrow itself. The head is held to 6,
  // which is 0.6 of the length 10, and its half width is 2.7, or 0.45 of 6.
  EXPECT_FLOAT_EQ(n[5] - n[7], 6.0f);
  EXPECT_NEAR(n[8] - 0.5f, 2.7f, 1e-5);
  EXPECT_NEAR(0.5f - n[10], 2.7f, 1e-5);
  // A long arrow's head is 4w + 8.
  const std::vector<float> long_arrow =
      numbers_in(mark_svg(mark_of(MarkKind::kArrow, {{0, 0}, {100, 0}}, 2), 0, 0, 1.0));
  // At level 2 the width is 7, and 4 × 7 + 8 = 36 stays below 0.6 of the length 100, so the limit
  // does not apply.
  EXPECT_FLOAT_EQ(long_arrow[5] - long_arrow[7], 36.0f);
}

TEST(SnipDraw, ColoursReachTheScreenUnswapped) {
  CaptureImage image = filled(64, 64, 0xFF000000);
  draw_mark(image, mark_of(MarkKind::kPen, {{32, 32}}, 2), 0, 0, 4.0, {});
  EXPECT_EQ(at(image, 32, 32), 0xFFE53935u);  // red E5, green 39, blue 35
  EXPECT_EQ(at(image, 0, 0), 0xFF000000u);
  // The origin moves the mark within the image.
  CaptureImage moved = filled(64, 64, 0xFF000000);
  // The point less the origin is (32, 32) again, so both pictures must be equal in every pixel.
  draw_mark(moved, mark_of(MarkKind::kPen, {{1032, 532}}, 2), 1000, 500, 4.0, {});
  EXPECT_EQ(moved, image);
}

TEST(SnipDraw, TheMarkerDarkensWhatLiesUnderIt) {
  CaptureImage image = filled(40, 20, 0xFF808080);
  draw_mark(image, mark_of(MarkKind::kMarker, {{5, 10}, {35, 10}}, 2, 0xFFFF00), 0, 0, 1.0, {});
  // Multiplying by yellow keeps red and green at 0x80 and takes blue to 0. The tolerance of 1
  // leaves room for rounding in the blend.
  const raster::Pixel p = at(image, 20, 10);
  EXPECT_NEAR(raster::red_of(p), 0x80, 1);
  EXPECT_NEAR(raster::green_of(p), 0x80, 1);
  EXPECT_LE(raster::blue_of(p), 1);
  EXPECT_EQ(raster::alpha_of(p), 0xFF);
}

// Blue = x × step: a block average shows which columns a block holds.
CaptureImage columns(std::uint32_t w, std::uint32_t h, std::uint32_t step) {
  CaptureImage image = filled(w, h, 0);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) at(image, x, y) = 0xFF000000u | (x * step);
  }
  return image;
}

TEST(SnipDraw, MosaicBlocksGrowWithTheScale) {
  // Scale 1.25: blocks of 11; the stroke covers the whole picture.
  CaptureImage big = columns(22, 22, 10);
  draw_mark(big, mark_of(MarkKind::kMosaic, {{11, 11}}, 2), 0, 0, 1.25, {});
  EXPECT_EQ(at(big, 0, 0), 0xFF000000u | 50);
  EXPECT_EQ(at(big, 10, 21), 0xFF000000u | 50);
  EXPECT_EQ(at(big, 11, 0), 0xFF000000u | 160);
  // Scale 0.3: blocks of at least 4.
  CaptureImage small = columns(8, 8, 10);
  // 9 × 0.3 is 2.7, so the lower limit of 4 takes over. Columns 0 to 3 average 15 and columns 4 to
  // 7 average 55.
  draw_mark(small, mark_of(MarkKind::kMosaic, {{0, 1}, {7, 1}, {7, 5}, {0, 5}}, 2), 0, 0, 0.3, {});
  EXPECT_EQ(at(small, 3, 7), 0xFF000000u | 15);
  EXPECT_EQ(at(small, 4, 0), 0xFF000000u | 55);
}

TEST(SnipDraw, MosaicFarFromTheOriginAndOutsideTheImage) {
  CaptureImage image = columns(100, 40, 2);
  const CaptureImage before = image;
  // Blocks of 9 from the image's corner: columns 72-80 average 152.
  draw_mark(image, mark_of(MarkKind::kMosaic, {{580, 320}}, 0), 500, 300, 1.0, {});
  EXPECT_EQ(at(image, 80, 20), 0xFF000000u | 152);
  EXPECT_EQ(at(image, 40, 20), before.pixels[20 * 100 + 40]);
  CaptureImage outside = before;
  draw_mark(outside, mark_of(MarkKind::kMosaic, {{5000, 5000}}, 0), 0, 0, 1.0, {});
  EXPECT_EQ(outside, before);
}

TEST(SnipDraw, BlurRadiusHasAFloorOfTwo) {
  // Scale 0.2, small: width 1.2 rounds to 1, so radius 2. Three rounds of
  // a 5-wide box spread one bright pixel six columns each way.
  CaptureImage row = filled(21, 1, 0xFF000000);
  at(row, 10, 0) = 0xFFFFFFFF;
  draw_mark(row, mark_of(MarkKind::kBlur, {{0, 0}, {20, 0}}, 0), 0, 0, 0.2, {});
  EXPECT_NE(at(row, 4, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(at(row, 3, 0), 0xFF000000u);
  EXPECT_EQ(raster::blue_of(at(row, 10, 0)), raster::red_of(at(row, 10, 0)));
  // A flat area stays exactly flat, for a narrow box and a very wide one.
  for (const double scale : {1.0, 200.0}) {
    // Averaging must not lose a unit to rounding or mix in anything from beyond the edges, even
    // where the box is far wider than the 12 × 7 image.
    CaptureImage flat = filled(12, 7, 0xFF7F80FF);
    draw_mark(flat, mark_of(MarkKind::kBlur, {{0, 0}, {11, 6}}, 2), 0, 0, scale, {});
    EXPECT_EQ(flat, filled(12, 7, 0xFF7F80FF)) << scale;
  }
  // Only the box of the points changes.
  CaptureImage wide = filled(30, 3, 0xFF000000);
  at(wide, 10, 1) = 0xFFFFFFFF;
  draw_mark(wide, mark_of(MarkKind::kBlur, {{5, 0}, {15, 2}}, 0), 0, 0, 1.0, {});
  // Column 16 is six away from the bright pixel, within reach of even the smallest radius. It
  // stays black because the points end at column 15.
  EXPECT_EQ(at(wide, 16, 1), 0xFF000000u);
  EXPECT_NE(at(wide, 15, 1), 0xFF000000u);
}

TEST(SnipDraw, TextMasksCompositePremultipliedInTheMarkColour) {
  std::int32_t asked = 0;
  // The callback notes the size it was asked for and returns a mask of two coverage values. Any
  // text but "hi" gets a width of 0, the case of a layout with nothing to show.
  const TextLayouts layouts = [&](std::string_view text, std::int32_t size) {
    asked = size;
    auto layout = std::make_shared<snip::TextLayout>();
    layout->mask = {255, 128};
    layout->width = text == "hi" ? 2 : 0;
    layout->height = 1;
    return std::shared_ptr<const snip::TextLayout>(layout);
  };
  Mark text = mark_of(MarkKind::kText, {{11, 21}}, 0);
  text.text = "hi";
  CaptureImage image = filled(4, 2, 0xFF000000);
  draw_mark(image, text, 10, 20, 1.0, layouts);
  EXPECT_EQ(asked, 14);
  EXPECT_EQ(at(image, 1, 1), 0xFFE53935u);
  // Coverage 128 over black leaves 128/255 of each channel, for example 0x35 = 53 becomes 26.
  EXPECT_EQ(at(image, 2, 1),
            raster::pack_bgra(0x35 * 128 / 255, 0x39 * 128 / 255, 0xE5 * 128 / 255, 255));
  EXPECT_EQ(at(image, 0, 1), 0xFF000000u);
  // The text starts at (1, 1) in the image and the box adds 2 on each side, so 2 × 1 grows to 6 ×
  // 5.
  EXPECT_EQ(mark_bounds(text, 10, 20, 1.0, layouts), (Rect{-1, -1, 6, 5}));
  // No layout: nothing drawn, a 1 × 1 box.
  EXPECT_EQ(mark_bounds(text, 10, 20, 1.0, {}), (Rect{-1, -1, 5, 5}));
  text.text = "none";
  const CaptureImage before = filled(4, 2, 0xFF000000);
  image = before;
  draw_mark(image, text, 10, 20, 1.0, layouts);
  EXPECT_EQ(image, before);
}

TEST(SnipDraw, MarkBoundsPadByKind) {
  const std::vector<Point> points = {{10, 10}, {20, 30}};
  struct Case {
    MarkKind kind;
    std::uint64_t level;
    Rect bounds;
  };
  // Both end pixels count, so the points span 11 × 21 before padding. The arrow pads by 37 on each
  // side: 10 - 37 = -27, 11 + 74 = 85 and 21 + 74 = 95.
  const Case cases[] = {
      {MarkKind::kArrow, 2, {-27, -27, 85, 95}},  // 7 × 5 + 2
      {MarkKind::kRect, 2, {6, 6, 19, 29}},       // ceil(3.5)
      {MarkKind::kMarker, 0, {1, 1, 29, 39}},     // ceil(8.49)
      {MarkKind::kMosaic, 0, {2, 2, 27, 37}},    {MarkKind::kBlur, 2, {10, 10, 11, 21}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mark_bounds(mark_of(c.kind, points, c.level), 0, 0, 1.0, {}), c.bounds)
        << static_cast<int>(c.kind);
  }
  // The padding is far beyond 32 bits here, and the width stops at the largest value instead of
  // wrapping.
  EXPECT_EQ(mark_bounds(mark_of(MarkKind::kRect, points, 2), 0, 0, 1e12, {}).width,
            std::numeric_limits<std::int32_t>::max());
}

TEST(SnipDraw, AShapeOutsideTheImageOrABadBodyDrawsNothing) {
  const CaptureImage before = filled(8, 8, 0xFF102030);
  CaptureImage image = before;
  draw_mark(image, mark_of(MarkKind::kRect, {{100, 100}, {120, 120}}), 0, 0, 1.0, {});
  // The body lacks its closing "/>", so it cannot be parsed and the image must stay as it was.
  render_svg(image, 0, 0, "<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#FF0000\"");
  EXPECT_EQ(image, before);
  // The origin 2 moves the body right, the opposite of a mark's origin, which is subtracted.
  // Columns 2 and 3 are filled.
  render_svg(image, 2, 0, R"(<rect x="0" y="0" width="2" height="8" fill="#FF0000"/>)");
  EXPECT_EQ(at(image, 0, 0), 0xFF102030u);
  EXPECT_EQ(at(image, 2, 0), 0xFF0000FFu);  // "#FF0000" is written to the first byte
}

snip::ToolbarLayout toolbar() {
  const std::vector<snip::Monitor> none;
  // The result is dereferenced unchecked, so the region and mode must be ones that get a toolbar.
  return *snip::toolbar_layout(Rect{100, 100, 600, 400}, snip::SnipMode::kEditing,
                               {none, {0, 0, 1920, 1080}});
}

TEST(SnipDraw, ToolbarShowsTheActiveToolHoverAndDisabledHistory) {
  const snip::ToolbarLayout bar = toolbar();
  // The two flags tell whether undo and redo have anything to do, followed by the active tool and
  // the hovered button. Button 8 is undo and button 9 is redo.
  const std::string idle = toolbar_svg(bar, false, true, snip::kNoTool, 8, 1.0);
  // Undo has nothing to undo: grey, and hovering it shows nothing.
  EXPECT_THAT(idle, HasSubstr(R"(color="#B8B8B8")"));
  EXPECT_THAT(idle, Not(HasSubstr("#EDEDED")));
  EXPECT_THAT(idle, HasSubstr(R"(color="#E5881E")"));                           // copy
  EXPECT_THAT(idle, HasSubstr(R"(<path d="M264.5 9V31" stroke="#DDDDDD"/>)"));  // 458 - 194 + 0.5
  EXPECT_THAT(toolbar_svg(bar, false, true, snip::kNoTool, 9, 1.0),
              HasSubstr(R"(rx="4" fill="#EDEDED"/>)"));

  const std::string active = toolbar_svg(bar, true, true, 3, 3, 1.0);
  EXPECT_THAT(active,
              HasSubstr(R"(<rect x="102" y="6" width="28" height="28" rx="4" fill="#E5881E"/>)"));
  // The raw string needs its own delimiter because the bracket and quote after scale(1 would end a
  // plain one.
  EXPECT_THAT(active,
              HasSubstr(R"svg(<g transform="translate(106 10) scale(1)" color="#FFFFFF")svg"));
  EXPECT_THAT(active, Not(HasSubstr("#B8B8B8")));

  // Rendered, the active tool's square is the accent blue on screen.
  CaptureImage image = filled(static_cast<std::uint32_t>(bar.rect.width),
                              static_cast<std::uint32_t>(bar.rect.height), 0xFF000000);
  render_svg(image, 0, 0, active);
  // Row 8 lies inside the square, which starts at row 6, but above the icon, which starts at row
  // 10.
  EXPECT_EQ(at(image, 116, 8), 0xFF1E88E5u);
  EXPECT_EQ(at(image, 250, 2), 0xFFFFFFFFu);
}

TEST(SnipDraw, PropertyBarDotsAndSwatches) {
  const std::vector<snip::Monitor> none;
  const snip::BarScreen screen{none, {0, 0, 1920, 1080}};
  const auto bar = snip::property_bar_layout(toolbar(), MarkKind::kPen, screen);
  ASSERT_TRUE(bar.has_value());
  const std::string white = property_bar_svg(*bar, 1, 0xFFFFFF, MarkKind::kPen, 1.0);
  // A white dot would vanish on a light ground, so it gets a grey outline. The pale square marks
  // the chosen level and shares the dot's centre: 34 + 12 = 46 and 6 + 12 = 18.
  EXPECT_THAT(white,
              HasSubstr(R"(<circle cx="46" cy="18" r="4" fill="#FFFFFF" stroke="#BBBBBB"/>)"));
  EXPECT_THAT(white,
              HasSubstr(R"(<rect x="34" y="6" width="24" height="24" rx="4" fill="#FBEEE3"/>)"));
  // The current colour, inset 3 with an accent outline.
  EXPECT_THAT(white, HasSubstr(R"(rx="3" fill="#FFFFFF" stroke="#E5881E" stroke-width="1.5"/>)"));
  const std::string red = property_bar_svg(*bar, 0, 0xE53935, MarkKind::kPen, 1.0);
  EXPECT_THAT(
      red,
      HasSubstr(
          R"(<rect x="100" y="7" width="22" height="22" rx="3" fill="#3539E5" stroke="#E5881E" stroke-width="1.5"/>)"));
  EXPECT_THAT(red, HasSubstr(R"(rx="3" fill="#FFFFFF" stroke="#BBBBBB"/>)"));

  const auto plain = snip::property_bar_layout(toolbar(), MarkKind::kBlur, screen);
  // Blur has no colour of its own: the white passed in is ignored, the dots are dark grey and no
  // swatches appear.
  const std::string blur = property_bar_svg(*plain, 0, 0xFFFFFF, MarkKind::kBlur, 1.0);
  EXPECT_THAT(blur, HasSubstr(R"(r="2.5" fill="#333333"/>)"));
  EXPECT_THAT(blur, Not(HasSubstr("#BBBBBB")));
}

TEST(SnipDraw, CropCutsInsideTheBufferOnly) {
  const std::vector<raster::Pixel> screen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};  // 4 × 3
  // Each pixel's value is its index, so row 1 from column 1 gives 5 and 6, and row 2 gives 9 and
  // 10.
  const auto crop = crop_region(screen, 4, {1, 1, 2, 2});
  ASSERT_TRUE(crop.has_value());
  EXPECT_EQ(*crop, (CaptureImage{{5, 6, 9, 10}, 2, 2}));
  EXPECT_TRUE(is_valid(*crop));
  // In turn: no width, past the right edge, past the bottom, left of the buffer, and a width that
  // times four is 2^31, which must be refused and not wrap to something small.
  for (const Rect& bad : {Rect{0, 0, 0, 2}, Rect{3, 0, 2, 1}, Rect{0, 2, 1, 2}, Rect{-1, 0, 1, 1},
                          Rect{0, 0, 0x20000000, 1}}) {
    EXPECT_FALSE(crop_region(screen, 4, bad).has_value()) << bad.x << "," << bad.width;
  }
  EXPECT_FALSE(is_valid(CaptureImage{{1, 2, 3}, 2, 2}));
}

}  // namespace
}  // namespace tw::win
