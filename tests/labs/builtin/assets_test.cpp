#include "labs/builtin/assets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "builtin/fixture_assets.h"
#include "core/shell/raster/pixel.h"
#include "labs/builtin/manifest.h"

namespace tw::labs {
namespace {

TEST(EmbeddedAssets, FilesAreKeyedByTheirExactRelativePath) {
  const auto files = detail::fixture_assets();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].key, "characters/cat/paw.svg");
  const std::string_view mint = detail::find_embedded(files, "pad/mint.svg");
  EXPECT_TRUE(mint.starts_with("<svg"));
  EXPECT_EQ(mint, detail::find_embedded(files, "mouse/milk.svg"));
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

class DrawSvg : public ::testing::Test {
 protected:
  static constexpr std::int32_t kW = 8;
  static constexpr std::int32_t kH = 4;
  PixelTarget target() { return {pixels_, kW, kH}; }
  std::vector<raster::Pixel> pixels_ = std::vector<raster::Pixel>(kW * kH, 0x11223344);
};

constexpr std::string_view kRedBox =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="10 0 920 454">)"
    R"(<rect x="10" y="0" width="2" height="1" fill="#ff0000"/></svg>)";

#ifdef _WIN32
TEST_F(DrawSvg, TheWindowsBuildDrawsNothingYet) {
  draw_svg(target(), kRedBox, {});
  EXPECT_EQ(pixels_, std::vector<raster::Pixel>(kW * kH, 0x11223344));
}
#else
TEST_F(DrawSvg, OneViewBoxUnitIsOnePixelUnderTheTransform) {
  draw_svg(target(), kRedBox, {});
  EXPECT_EQ(pixels_[0], 0xFFFF0000u);
  EXPECT_EQ(pixels_[1], 0xFFFF0000u);
  EXPECT_EQ(pixels_[2], 0x11223344u);
  EXPECT_EQ(pixels_[kW], 0x11223344u);

  pixels_.assign(kW * kH, 0);
  draw_svg(target(), kRedBox, {.xx = 2, .yy = 3, .x0 = 4});
  for (std::int32_t y = 0; y < kH; ++y) {
    for (std::int32_t x = 0; x < kW; ++x) {
      const bool inside = x >= 4 && y < 3;
      EXPECT_EQ(pixels_[y * kW + x], inside ? 0xFFFF0000u : 0u) << x << "," << y;
    }
  }
}

TEST_F(DrawSvg, UnusableBytesDrawNothing) {
  std::string gzip = "\x1f\x8b";
  gzip += kRedBox;
  std::string bad_utf8(kRedBox);
  bad_utf8.insert(bad_utf8.find("<rect"), "<!-- \xff -->");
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
  draw_svg({short_buffer, kW, kH}, kRedBox, {});
  EXPECT_EQ(short_buffer, std::vector<raster::Pixel>(3, 0));
  draw_svg_asset(target(), "characters/niangao-cat/head.svg", {});
  EXPECT_EQ(pixels_, std::vector<raster::Pixel>(kW * kH, 0x11223344));
}
#endif

}  // namespace
}  // namespace tw::labs
