/*
 * Checks how pictures are found and drawn: exact-path lookup in the embedded files, then the SVG
 * drawing that paints them into a pixel buffer. Lookup tests use a small fixture set as well as
 * the program's own files. The drawing tests go from placement under a transform, through unusable
 * input and a table of small documents, to group opacity and a stored reference picture. A missing
 * file gives empty bytes, and drawing empty bytes paints nothing, so the two halves meet without
 * an error path.
 */
#include "labs/builtin/assets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "builtin/fixture_assets.h"
#include "core/shell/png/png.h"
#include "core/shell/raster/pixel.h"
#include "labs/builtin/manifest.h"

namespace tw::labs {
namespace {

TEST(EmbeddedAssets, FilesAreKeyedByTheirExactRelativePath) {
  const auto files = detail::fixture_assets();
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(files[0].key, "characters/cat/paw.svg");
  const std::string_view mint = detail::find_embedded(files, "pad/mint.svg");
  EXPECT_TRUE(mint.starts_with("<svg"));
  // Two keys may hold the same contents; each still answers under its own path.
  EXPECT_EQ(mint, detail::find_embedded(files, "mouse/milk.svg"));
  // Each entry differs from a real key by one thing: case, a trailing space, the extension, the
  // folder, a leading slash or the kind of slash. Lookup therefore has to compare the whole
  // string, with no normalising.
  for (std::string_view near_miss : {"Pad/mint.svg", "pad/mint.svg ", "pad/mint", "mint.svg",
                                     "/pad/mint.svg", "pad\\mint.svg", ""}) {
    EXPECT_TRUE(detail::find_embedded(files, near_miss).empty()) << '"' << near_miss << '"';
  }
}

TEST(EmbeddedAssets, PathsTheProgramLacksGiveEmptyBytes) {
  EXPECT_TRUE(asset_bytes("characters/niangao-cat/head.svg").empty());
  EXPECT_TRUE(asset_bytes("").empty());
  // Every picture the program carries is one the manifest names.
  const Manifest& m = **built_in_manifest();
  // Head and front layers stay in this list because the check runs one way only, from embedded
  // files to names: a named path without a file passes here.
  std::vector<std::string> named;
  for (const auto* list : {&m.characters, &m.mouse, &m.pad, &m.board}) {
    for (const Part& part : *list) {
      named.insert(named.end(), part.layers.begin(), part.layers.end());
      if (part.moods) {
        named.push_back(part.moods->cover);
        if (part.moods->reach) named.push_back(*part.moods->reach);
      }
    }
  }
  for (const detail::EmbeddedFile& file : detail::embedded_assets()) {
    EXPECT_NE(std::ranges::find(named, file.key), named.end()) << file.key;
  }
}

// A target of 8 × 4 pixels filled with 0x11223344, a value no test paints, so an untouched pixel
// can be told from one that was painted or cleared.
class DrawSvg : public ::testing::Test {
 protected:
  static constexpr std::int32_t kW = 8;
  static constexpr std::int32_t kH = 4;
  // The target refers to pixels_ and does not copy it, which is why the tests can read the result
  // from pixels_ after drawing.
  PixelTarget target() { return {pixels_, kW, kH}; }
  std::vector<raster::Pixel> pixels_ = std::vector<raster::Pixel>(kW * kH, 0x11223344);
};

// The viewBox starts at x = 10 and is far larger than the target. The box sits at that origin, so
// it lands on pixel 0 only if the origin is subtracted, and it keeps its 2 × 1 size only if
// nothing is scaled to fit.
constexpr std::string_view kRedBox =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="10 0 920 454">)"
    R"(<rect x="10" y="0" width="2" height="1" fill="#ff0000"/></svg>)";

TEST_F(DrawSvg, OneViewBoxUnitIsOnePixelUnderTheTransform) {
  draw_svg(target(), kRedBox, {});
  EXPECT_EQ(pixels_[0], 0xFFFF0000u);
  EXPECT_EQ(pixels_[1], 0xFFFF0000u);
  EXPECT_EQ(pixels_[2], 0x11223344u);
  EXPECT_EQ(pixels_[kW], 0x11223344u);

  pixels_.assign(kW * kH, 0);
  // The 2 × 1 box becomes 4 × 3 and moves right by 4, covering x 4 to 7 and y 0 to 2. The viewBox
  // origin has to come off before the transform: otherwise the box would start at 10 × 2 + 4 = 24,
  // off the target.
  draw_svg(target(), kRedBox, {.xx = 2, .yy = 3, .x0 = 4});
  for (std::int32_t y = 0; y < kH; ++y) {
    for (std::int32_t x = 0; x < kW; ++x) {
      const bool inside = x >= 4 && y < 3;
      EXPECT_EQ(pixels_[y * kW + x], inside ? 0xFFFF0000u : 0u) << x << "," << y;
    }
  }
}

TEST_F(DrawSvg, UnusableBytesDrawNothing) {
  // 1F 8B is the gzip signature. Compressed SVG is not unpacked, and the readable document after
  // these two bytes is not drawn either.
  std::string gzip = "\x1f\x8b";
  gzip += kRedBox;
  std::string bad_utf8(kRedBox);
  // The byte FF never occurs in UTF-8. It is hidden in a comment, where the markup itself stays
  // well formed, so the encoding alone has to make the document unusable.
  bad_utf8.insert(bad_utf8.find("<rect"), "<!-- \xff -->");
  // The last input loses its final six characters, the closing </svg>. Its rectangle is complete,
  // yet nothing may be drawn from a document that does not parse to its end.
  const std::string inputs[] = {"",
                                gzip,
                                bad_utf8,
                                "<svg",
                                "not xml at all",
                                std::string(kRedBox.substr(0, kRedBox.size() - 6))};
  for (const std::string& bytes : inputs) {
    draw_svg(target(), bytes, {});
    EXPECT_EQ(pixels_, std::vector<raster::Pixel>(kW * kH, 0x11223344)) << bytes;
  }
  // Nor into a target whose buffer does not hold its size.
  std::vector<raster::Pixel> short_buffer(3, 0);
  // The size asks for 32 pixels and the buffer holds 3. The red box would touch just the first
  // two, which do exist, but the target is refused as a whole.
  draw_svg({short_buffer, kW, kH}, kRedBox, {});
  EXPECT_EQ(short_buffer, std::vector<raster::Pixel>(3, 0));
  draw_svg_asset(target(), "characters/niangao-cat/head.svg", {});
  EXPECT_EQ(pixels_, std::vector<raster::Pixel>(kW * kH, 0x11223344));
}

// Small documents over an 8 × 4 clear target: which pixels each one covers.
TEST(DrawSvgSubset, ShapesPathsTransformsAndPaintsLandWhereTheyShould) {
  constexpr std::int32_t kW = 8, kH = 4;
  // The raw strings carry a delimiter because attributes such as transform="scale(2)" contain the
  // characters )" that would end a plain raw string.
  const auto svg = [](std::string_view body) {
    return std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4">)svg") +
           std::string(body) + "</svg>";
  };
  constexpr raster::Pixel kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0;
  // A marker for the comparison below, not a colour that is expected in the buffer.
  constexpr raster::Pixel kEdge = 1;  // partly covered: alpha strictly between 0 and 255
  // Transforms apply right to left to a point. Under translate(4 0) scale(2) the unit square at
  // (1, 1) is doubled to 2 to 4 and then shifted to x 6 to 8, y 2 to 4, so it covers pixels (6, 2)
  // to (7, 3).
  const struct {
    // A stroke is centred on its line: width 2 at y = 2 fills rows 1 and 2. From x = 1 to 7 it
    // covers pixels 1 to 6, and square caps add half the width at each end, reaching pixels 0 and
    // 7.
    std::string document;
    // Only pixels that decide the case are listed. In the last document (1, 1) is red because a
    // path keeps what came before its unreadable command, while (5, 1) stays clear because shapes
    // with a zero scale or an unknown transform, and those inside defs, are not drawn.
    std::vector<std::tuple<int, int, raster::Pixel>> pixels;  // x, y, expected
  } cases[] = {
      // Relative moves, H, V and Z.
      {svg(R"svg(<path d="M1 1h2v2h-2z" fill="#f00"/>)svg"),
       {{1, 1, kRed}, {2, 2, kRed}, {0, 1, kClear}, {3, 1, kClear}, {1, 0, kClear}}},
      // Implicit line-tos after a move, a polygon and the even-odd rule.
      {svg(R"svg(<path d="M0 0 8 0 8 4 0 4Z M2 1 6 1 6 3 2 3Z" fill-rule="evenodd" fill="red"/>)svg"),
       {{0, 0, kRed}, {7, 3, kRed}, {3, 1, kClear}, {5, 2, kClear}}},
      {svg(R"svg(<polygon points="0,0 2,0 2,4 0,4" fill="#0000ff"/>)svg"),
       {{1, 2, kBlue}, {2, 2, kClear}}},
      // Fill and transforms are inherited from groups and compose left to right.
      {svg(R"svg(<g fill="#ff0000" transform="translate(4 0) scale(2)">)svg"
           R"svg(<rect width="1" height="1"/><rect x="1" y="1" width="1" height="1" fill="#00f"/></g>)svg"),
       {{4, 0, kRed}, {5, 1, kRed}, {6, 2, kBlue}, {7, 3, kBlue}, {3, 0, kClear}, {6, 0, kClear}}},
      // Rounded corners leave the corner pixel clear; a circle fills its middle only.
      {svg(R"svg(<rect width="4" height="4" rx="2" fill="#f00"/><circle cx="6" cy="2" r="1.5" fill="#00f"/>)svg"),
       {{1, 1, kRed}, {2, 2, kRed}, {0, 3, kEdge}, {6, 2, kBlue}, {7, 0, kEdge}}},
      // A half disc from an elliptical arc.
      {svg(R"svg(<path d="M0 4A4 4 0 0 1 8 4Z" fill="#f00"/>)svg"),
       {{4, 2, kRed}, {3, 3, kRed}, {0, 0, kClear}, {7, 0, kClear}}},
      // Strokes: width, caps, no fill.
      {svg(R"svg(<line x1="1" y1="2" x2="7" y2="2" stroke="#f00" stroke-width="2"/>)svg"),
       {{1, 1, kRed}, {6, 2, kRed}, {0, 1, kClear}, {7, 1, kClear}, {3, 0, kClear}}},
      {svg(R"svg(<line x1="1" y1="2" x2="7" y2="2" stroke="#f00" stroke-width="2" stroke-linecap="square"/>)svg"),
       {{0, 1, kRed}, {7, 1, kRed}}},
      {svg(R"svg(<rect x="1.5" y="0.5" width="5" height="3" fill="none" stroke="#00f" stroke-width="1"/>)svg"),
       {{1, 0, kBlue}, {6, 3, kBlue}, {3, 1, kClear}, {4, 2, kClear}, {0, 0, kClear}}},
      // Style attributes, "none" and invisible elements.
      {svg(R"svg(<rect width="8" height="4" style="fill: #00f; stroke: none"/>)svg"),
       {{3, 2, kBlue}}},
      {svg(R"svg(<rect width="8" height="4" fill="none"/><rect width="8" height="4" opacity="0"/>)svg"),
       {{3, 2, kClear}}},
      // Unreadable parts draw nothing; the rest still draws.
      {svg(R"svg(<rect width="8" height="4" transform="scale(0)"/><rect width="8" height="4" transform="spin(3)"/>)svg"
           R"svg(<defs><rect width="8" height="4"/></defs><path d="M0 0h2v2h-2z M4 0 X" fill="#f00"/>)svg"),
       {{1, 1, kRed}, {5, 1, kClear}}},
  };
  for (const auto& c : cases) {
    // A fresh buffer for each document, so nothing painted by one case can satisfy the next.
    std::vector<raster::Pixel> pixels(kW * kH, 0);
    draw_svg({pixels, kW, kH}, c.document, {});
    for (const auto& [x, y, expected] : c.pixels) {
      const raster::Pixel got = pixels[y * kW + x];
      if (expected == kEdge) {
        EXPECT_TRUE(raster::alpha_of(got) > 0 && raster::alpha_of(got) < 255)
            << c.document << " at " << x << "," << y;
      } else {
        EXPECT_EQ(got, expected) << c.document << " at " << x << "," << y;
      }
    }
  }
}

TEST(DrawSvgSubset, OpacityComposesAGroupOnce) {
  // Two overlapping opaque squares in a half-transparent group: the overlap
  // is no darker than the rest (the group is flattened first).
  constexpr std::string_view kDoc =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4"><g opacity="0.5" fill="#f00">)svg"
      R"svg(<rect width="6" height="4"/><rect x="2" width="6" height="4"/></g>)svg"
      R"svg(<rect x="7" width="1" height="4" fill="#00f" fill-opacity="0.25"/></svg>)svg";
  std::vector<raster::Pixel> pixels(8 * 4, 0);
  draw_svg({pixels, 8, 4}, kDoc, {});
  // Pixel 1 lies under the first square only and pixel 3 under both. If each square were faded by
  // itself, the overlap would reach 0.5 + 0.5 × 0.5 = 0.75, an alpha of about 191 and not 128.
  EXPECT_EQ(pixels[1], pixels[3]);
  EXPECT_NEAR(raster::alpha_of(pixels[3]), 128, 1);
  EXPECT_NEAR(raster::alpha_of(pixels[7]), 64 + 96, 2);  // blue 25 % over red 50 %
}

// The cross-build check: the same picture drawn by every build must match
// this file pixel for pixel. TW_LABS_GOLDEN_OUT=<file> writes what this
// build draws, to look at or to refresh the file.
TEST(DrawSvgSubset, TheReferenceSpriteDrawsTheSameOnEveryBuild) {
  const std::string_view svg = detail::find_embedded(detail::fixture_assets(), "golden/sprite.svg");
  const std::string_view golden =
      detail::find_embedded(detail::fixture_assets(), "golden/sprite.png");
  ASSERT_FALSE(svg.empty());
  constexpr std::int32_t kW = 120, kH = 100;
  std::vector<raster::Pixel> pixels(kW * kH, 0);
  // The scale of 0.75 and the fractional offsets put edges between pixels, so the comparison
  // covers the anti-aliasing as well as the shapes.
  draw_svg({pixels, kW, kH}, svg, {.xx = 0.75, .yy = 0.75, .x0 = 3.5, .y0 = 2.25});
  std::vector<std::uint8_t> bgra(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Takes the lowest byte first, which gives blue, green, red, alpha: 0xFFFF0000 becomes 00 00
    // FF FF. Shifting the value makes the order independent of the machine's byte order.
    for (int k = 0; k < 4; ++k) bgra[i * 4 + k] = static_cast<std::uint8_t>(pixels[i] >> (8 * k));
  }
  const auto encoded = png::encode_png(kW, kH, png::unpremultiply_to_rgba(bgra));
  ASSERT_TRUE(encoded);
  // Written before the comparison, so the file appears even when the picture differs. The check
  // itself still runs against the embedded reference.
  if (const char* out = std::getenv("TW_LABS_GOLDEN_OUT")) {
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded->data()),
               static_cast<std::streamsize>(encoded->size()));
  }
  const auto expected = png::decode_png(
      std::span(reinterpret_cast<const std::uint8_t*>(golden.data()), golden.size()));
  // This build's picture goes through the encoder and decoder too. Both sides then carry the same
  // rounding from leaving premultiplied form, which could otherwise show up as a difference in
  // translucent pixels.
  const auto actual = png::decode_png(*encoded);
  ASSERT_TRUE(expected);
  ASSERT_TRUE(actual);
  // Equal sizes are asserted first because the loop below indexes both pixel lists with one
  // counter.
  ASSERT_EQ(expected->width, kW);
  ASSERT_EQ(expected->height, kH);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < actual->pixels.size(); ++i) {
    differing += actual->pixels[i] != expected->pixels[i];
  }
  EXPECT_EQ(differing, 0u);
  // The picture is not blank: the check would pass on nothing drawn.
  EXPECT_GT(
      std::ranges::count_if(pixels, [](raster::Pixel p) { return raster::alpha_of(p) == 255; }),
      2000);
}

}  // namespace
}  // namespace tw::labs
