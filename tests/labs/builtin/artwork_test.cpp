// The built-in pictures: one at every path the manifest names (less the
// vector characters' head and front layers), PNG sheets in palette form at
// the sizes the pose rectangles need, and drawings that draw.
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/shell/png/png.h"
#include "labs/builtin/assets.h"
#include "labs/builtin/detail/documents.h"
#include "labs/builtin/manifest.h"

namespace tw::labs {
namespace {

// Reads a big-endian 32-bit number, the order PNG uses: 00 00 01 EA gives 490. The cast to
// unsigned char stops bytes from 0x80 up from being sign-extended where char is signed. The caller
// makes sure that four bytes exist at `at`.
std::uint32_t be32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// Collects the layers of every part in the manifest, leaving out those that end in /head.svg or
// /front.svg, plus the cover sheet and the optional reach sheet of parts with moods. Repeated
// paths are kept, so the count below is one of mentions.
std::vector<std::string> named_paths(const Manifest& m) {
  std::vector<std::string> paths;
  for (const auto* list : {&m.characters, &m.mouse, &m.pad, &m.board}) {
    for (const Part& part : *list) {
      for (const std::string& layer : part.layers) {
        if (!layer.ends_with("/head.svg") && !layer.ends_with("/front.svg")) paths.push_back(layer);
      }
      if (part.moods) {
        paths.push_back(part.moods->cover);
        if (part.moods->reach) paths.push_back(*part.moods->reach);
      }
    }
  }
  return paths;
}

TEST(Artwork, EveryNamedPathHoldsAPictureAndNoOtherIsEmbedded) {
  const Manifest& m = **built_in_manifest();
  const std::vector<std::string> paths = named_paths(m);
  EXPECT_EQ(paths.size(), 88u);
  // A string_view set compares contents, so identical pictures under different paths count once.
  std::set<std::string_view> blobs;
  for (const std::string& path : paths) {
    const std::string_view bytes = asset_bytes(path);
    EXPECT_FALSE(bytes.empty()) << path;
    blobs.insert(bytes);
  }
  // The three characters below reuse the first cat's paw, so 88 paths hold 88 − 3 = 85 distinct
  // pictures. A new picture that copies or replaces one changes these numbers.
  EXPECT_EQ(blobs.size(), 85u);
  EXPECT_EQ(detail::embedded_assets().size(), 88u);
  const std::string_view shared = asset_bytes("characters/mikan-cat/paw.svg");
  for (std::string_view id : {"mugi-shiba", "pancake-corgi", "cocoa-pup"}) {
    EXPECT_EQ(asset_bytes("characters/" + std::string(id) + "/paw.svg"), shared) << id;
  }
  EXPECT_NE(asset_bytes("characters/luna-cat/paw.svg"), shared);
}

TEST(Artwork, SheetsArePalettePngsThatHoldEveryPoseRectangle) {
  const Manifest& m = **built_in_manifest();
  for (const Part& part : m.characters) {
    // Characters without moods have no pose sheet, so there is nothing to measure.
    if (!part.moods) continue;
    const Poses& p = *part.moods;
    // For a character with moods the first layer is its main sheet; the cover and reach sheets
    // must have the same PNG form.
    std::vector<std::string> files{part.layers[0], p.cover};
    if (p.reach) files.push_back(*p.reach);
    for (const std::string& path : files) {
      const std::string_view bytes = asset_bytes(path);
      // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. Past this
      // check the header can be indexed directly: width at 16, height at 20, then the format bytes
      // tested below.
      ASSERT_GT(bytes.size(), 33u) << path;
      EXPECT_EQ(bytes[24], 8) << path;  // bit depth
      EXPECT_EQ(bytes[25], 3) << path;  // palette
      EXPECT_EQ(bytes[28], 0) << path;  // not interlaced
      EXPECT_NE(bytes.find("tRNS"), std::string_view::npos) << path;
    }
    const std::string_view sheet = asset_bytes(part.layers[0]);
    const std::uint32_t w = be32(sheet, 16), h = be32(sheet, 20);
    // A sheet that comes with a reach picture is a grid of square cells, three across and two
    // down, with the base tile's width as the side: a tile 160 wide needs 480 × 320. The other
    // sheets have one fixed size, 490 × 220.
    const bool cells = p.reach.has_value();
    EXPECT_EQ(w, cells ? 3 * part.tile->at(2) : 490u) << part.id;
    EXPECT_EQ(h, cells ? 2 * part.tile->at(2) : 220u) << part.id;
    // Rectangles are x, y, width and height, so one that ends exactly on the sheet's edge still
    // fits.
    std::vector<TileRect> rects{*part.tile, p.tap, p.focus, p.combo, p.bonus, p.sleep};
    if (p.arms) rects.insert(rects.end(), p.arms->begin(), p.arms->end());
    for (const TileRect& r : rects) {
      EXPECT_LE(r[0] + r[2], w) << part.id;
      EXPECT_LE(r[1] + r[3], h) << part.id;
    }
    if (p.reach) {
      const std::string_view reach = asset_bytes(*p.reach);
      EXPECT_EQ(be32(reach, 16), 480u) << part.id;
      EXPECT_EQ(be32(reach, 20), 320u) << part.id;
    }
    // Decoded, the base tile is a figure: mostly opaque, with clear corners.
    const auto image = png::decode_png(
        std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()));
    ASSERT_TRUE(image) << part.id;
    const TileRect& t = *part.tile;
    // Widened to size_t before the multiplication, so the row offset is not computed in 32 bits.
    const auto at = [&](std::uint32_t x, std::uint32_t y) {
      return image->pixels[static_cast<std::size_t>(y) * image->width + x];
    };
    // The sample sits halfway across and three quarters down the tile, where the body must be
    // solid. The tile's first pixel must be zero in colour as well as in alpha.
    EXPECT_EQ(raster::alpha_of(at(t[0] + t[2] / 2, t[1] + t[3] * 3 / 4)), 255) << part.id;
    EXPECT_EQ(at(t[0], t[1]), 0u) << part.id;
  }
}

}  // namespace
}  // namespace tw::labs
