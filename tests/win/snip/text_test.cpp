#include "win/snip/text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "win/snip/draw.h"

namespace tw::win {
namespace {

using snip::CaretStop;
using ::testing::ElementsAre;

TEST(SnipText, LinesStopsAndMaskOfBoxGlyphs) {
  platform::FontCache fonts(platform::FontSource::kBoxGlyphs);
  // 20 px: margin 3, each character 12 wide, lines 20 high.
  const auto layout = build_text_layout(fonts, "Segoe UI", "ab\né", 20);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->line_height, 20);
  ASSERT_EQ(layout->lines.size(), 2u);
  EXPECT_THAT(layout->lines[0], ElementsAre(CaretStop{0, 3}, CaretStop{1, 15}, CaretStop{2, 27}));
  EXPECT_THAT(layout->lines[1], ElementsAre(CaretStop{3, 3}, CaretStop{5, 15}));
  EXPECT_EQ(layout->width, 30u);
  EXPECT_EQ(layout->height, 40u);
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    return layout->mask[y * layout->width + x];
  };
  EXPECT_EQ(at(3, 0), 255);
  EXPECT_EQ(at(13, 19), 255);
  EXPECT_EQ(at(14, 0), 0);    // the column before the next box
  EXPECT_EQ(at(2, 5), 0);     // the margin
  EXPECT_EQ(at(3, 25), 255);  // the second line
  EXPECT_EQ(at(16, 25), 0);   // which has one character

  // An empty text is one empty line, two margins wide: 2 at 14 px, 4 at 28.
  for (const auto& [size, width] : {std::pair{14, 4u}, std::pair{28, 8u}}) {
    const auto blank = build_text_layout(fonts, "Segoe UI", "", size);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->width, width);
    EXPECT_EQ(blank->lines.size(), 1u);
    EXPECT_EQ(blank->height, static_cast<std::uint32_t>(size));
  }
  EXPECT_EQ(build_text_layout(fonts, "Segoe UI", "a\n", 20)->lines.size(), 2u);
  EXPECT_EQ(build_text_layout(fonts, "Segoe UI", "a", 0), nullptr);
}

TEST(SnipText, ThisThreadsLayoutsAreSharedAndDrawn) {
  const auto first = text_layout("Tracewhirl", 20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(text_layout("Tracewhirl", 20), first);
  EXPECT_GT(first->width, 20u);
  // A text mark drawn through them covers some of its box in its colour.
  snip::Mark mark{{{2, 2}}, "Tracewhirl", 1, 0xFF0000, snip::MarkKind::kText};
  CaptureImage image{std::vector<raster::Pixel>(200 * 60, 0xFF000000), 200, 60};
  draw_mark(image, mark, 0, 0, 1.0, text_layout);
  EXPECT_TRUE(std::ranges::any_of(image.pixels, [](raster::Pixel p) { return p == 0xFFFF0000u; }));
}

TEST(SnipText, TheInputMethodGoesToTheCaretAndItsCandidatesALineBelow) {
  platform::sim::Desktop sim;
  auto w = platform::create_window({.class_name = "TracewhirlSnip"});
  ASSERT_TRUE(w.has_value());
  // A window over a virtual screen that starts left of the primary monitor.
  EXPECT_TRUE(place_ime_at_caret(*w, {-1900, 40}, 22, {-1920, 0}));
  const auto ime = sim.logs().ime;
  ASSERT_EQ(ime.size(), 1u);
  EXPECT_EQ(ime[0].composition, (platform::PointI{20, 40}));
  EXPECT_EQ(ime[0].candidates, (platform::PointI{20, 62}));
  sim.set_switches({.no_ime_context = true});
  EXPECT_FALSE(place_ime_at_caret(*w, {-1900, 40}, 22, {-1920, 0}));
}

}  // namespace
}  // namespace tw::win
