/*
 * Checks the metrics of a bar with three size buttons and an optional colour palette, and the
 * button and swatch rows laid out from them. The metrics feed both rows, so a rounding change in
 * one place moves the swatches and the bar's width together.
 */
#include "core/shell/snip/tool_bar.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::snip {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ToolBar, KeepsOnlyStripsWithArea) {
  // Zero height, zero width and negative width are dropped.
  const std::vector<Rect> strips{{1, 1, 10, 0}, {2, 2, 10, 5}, {3, 3, 0, 5}, {4, 4, -3, 5}};
  EXPECT_THAT(positive_strips(strips), ElementsAre(Rect{2, 2, 10, 5}));
}

// Lays the rows out as the editor does from a bar placed at (x, y).
struct Rows {
  ToolBarMetrics metrics;
  std::vector<SizeButton> buttons;
  std::vector<Swatch> swatches;
};
Rows lay_out(double scale, bool palette, std::int32_t x, std::int32_t y) {
  const ToolBarMetrics m = tool_bar_metrics(scale, palette);
  const std::uint64_t levels[] = {0, 1, 2};
  // The caller adds the margin to x, while the row functions add it to y themselves: y 200 gives
  // 204.
  return {m, size_buttons(levels, x + m.margin, y, m.size, m.margin),
          colour_swatches(palette, x + m.margin + 3 * m.size + m.gap, y, m.size, m.margin)};
}

TEST(ToolBar, RowsAtScaleOne) {
  const Rows rows = lay_out(1.0, true, 100, 200);
  // Width is 4 + 3 · 28 + 9 + 8 · 28 + 4 = 325 and height 28 + 2 · 4 = 36; without the palette,
  // the gap and swatches fall away, leaving 92.
  EXPECT_EQ(rows.metrics, (ToolBarMetrics{28, 4, 9, 325, 36}));
  EXPECT_THAT(rows.buttons,
              ElementsAre(SizeButton{0, 104, 204, 28, 28}, SizeButton{1, 132, 204, 28, 28},
                          SizeButton{2, 160, 204, 28, 28}));
  ASSERT_EQ(rows.swatches.size(), 8u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(rows.swatches[k],
              (Swatch{kPalette[k], 197 + 28 * static_cast<std::int32_t>(k), 204, 28, 28}));
  }
  // The last swatch ends one margin before the bar's right edge.
  EXPECT_EQ(rows.swatches.back().x + 28 + 4, 100 + rows.metrics.width);

  const Rows plain = lay_out(1.0, false, 100, 200);
  EXPECT_EQ(plain.metrics, (ToolBarMetrics{28, 4, 0, 92, 36}));
  EXPECT_EQ(plain.buttons.size(), 3u);
  EXPECT_THAT(plain.swatches, IsEmpty());
}

TEST(ToolBar, RowsAtScaleOneAndAHalf) {
  const Rows rows = lay_out(1.5, true, 0, 0);
  EXPECT_EQ(rows.metrics, (ToolBarMetrics{42, 6, 14, 488, 54}));  // 13.5 rounds up
  EXPECT_THAT(rows.buttons, ElementsAre(SizeButton{0, 6, 6, 42, 42}, SizeButton{1, 48, 6, 42, 42},
                                        SizeButton{2, 90, 6, 42, 42}));
  // 6 + 3 · 42 + 14 = 146, using the rounded gap.
  EXPECT_EQ(rows.swatches.front().x, 146);
}

TEST(ToolBar, ExtremeScalesSaturate) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // NaN gives zeros, and a huge scale stops at the largest 32-bit value.
  EXPECT_EQ(tool_bar_metrics(std::nan(""), true), (ToolBarMetrics{0, 0, 0, 0, 0}));
  EXPECT_EQ(tool_bar_metrics(1e12, true), (ToolBarMetrics{kMax, kMax, kMax, kMax, kMax}));
  const std::uint64_t levels[] = {0, 1, 2};
  // The third button would start at kMax − 10 + 2 · 28, so the sum must saturate rather than wrap
  // to a negative x.
  EXPECT_EQ(size_buttons(levels, kMax - 10, kMax, 28, 4).back().x, kMax);
}

}  // namespace
}  // namespace tw::snip
