#include "core/shell/snip/bar_layout.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::snip {
namespace {

using ::testing::ElementsAre;

const Rect kScreen{0, 0, 1920, 1080};
const std::vector<Monitor> kOneMonitor = {{kScreen, 1.0}};

std::optional<ToolbarLayout> bar_for(Rect selection,
                                     const std::vector<Monitor>& monitors = kOneMonitor,
                                     SnipMode mode = SnipMode::kEditing) {
  return toolbar_layout(selection, mode, {monitors, kScreen});
}

TEST(SnipBars, ToolbarButtonsInDisplayOrderWithSeparators) {
  const auto bar = toolbar_layout(Rect{100, 100, 600, 400}, SnipMode::kEditing, {{}, kScreen});
  ASSERT_TRUE(bar.has_value());
  // No monitors: scale 1 on the virtual screen.
  EXPECT_EQ(bar->rect, (Rect{194, 506, 506, 40}));
  EXPECT_FALSE(bar->above);
  std::vector<int> ids;
  for (const ToolbarButton& b : bar->buttons) ids.push_back(b.id);
  EXPECT_THAT(ids, ElementsAre(0, 1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11, 12, 13, 14));
  EXPECT_EQ(bar->buttons.front().rect, (Rect{198, 510, 32, 32}));
  EXPECT_EQ(bar->buttons[8].rect.x, 463);
  EXPECT_THAT(bar->separators, ElementsAre(458, 531));
  // The last button ends one inset before the bar's right edge.
  EXPECT_EQ(bar->buttons.back().rect.x + 32 + 4, bar->rect.x + bar->rect.width);
}

TEST(SnipBars, ToolbarSizesFollowTheMonitorScale) {
  const std::vector<Monitor> monitors = {{kScreen, 1.0}, {{1920, 0, 2560, 1440}, 1.5}};
  const auto bar = bar_for({2200, 200, 1000, 500}, monitors);
  ASSERT_TRUE(bar.has_value());
  EXPECT_EQ(bar->rect.width, 760);
  EXPECT_EQ(bar->rect.height, 60);
  EXPECT_EQ(bar->rect.y, 709);  // distance 9
  EXPECT_EQ(bar->buttons[0].rect, (Rect{2446, 715, 48, 48}));
  EXPECT_EQ(bar->separators[0] - (bar->buttons[7].rect.x + 48), 7);  // 14 / 2
}

TEST(SnipBars, ToolbarPlacement) {
  struct Case {
    Rect selection;
    Rect bar;
    bool above;
  };
  const Case cases[] = {
      {{100, 900, 600, 180}, {194, 854, 506, 40}, true},  // touching the bottom: above
      {kScreen, {1414, 1034, 506, 40}, false},            // whole monitor: inside its bottom
      {{1000, 100, 50, 50}, {544, 156, 506, 40}, false},  // narrow: reaches left
      {{0, 100, 50, 50}, {0, 156, 506, 40}, false},       // at the left edge
      {{1700, 100, 300, 50}, {1414, 156, 506, 40}, false},
  };
  for (const Case& c : cases) {
    const auto bar = bar_for(c.selection);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->rect, c.bar) << c.selection.x << "," << c.selection.y;
    EXPECT_EQ(bar->above, c.above) << c.selection.x << "," << c.selection.y;
  }
}

TEST(SnipBars, ToolbarOnlyWhileASelectionIsWorkedOn) {
  const Rect sel{100, 100, 600, 400};
  for (const SnipMode mode : {SnipMode::kDraggingText, SnipMode::kDraggingMark, SnipMode::kEditing,
                              SnipMode::kDrawing, SnipMode::kTyping}) {
    EXPECT_TRUE(bar_for(sel, kOneMonitor, mode).has_value()) << static_cast<int>(mode);
  }
  for (const SnipMode mode :
       {SnipMode::kIdle, SnipMode::kPressed, SnipMode::kSelecting, SnipMode::kAdjusting}) {
    EXPECT_FALSE(bar_for(sel, kOneMonitor, mode).has_value()) << static_cast<int>(mode);
  }
  EXPECT_FALSE(toolbar_layout(std::nullopt, SnipMode::kEditing, {kOneMonitor, kScreen}));
}

TEST(SnipBars, PropertyBarBeyondTheToolbar) {
  const BarScreen screen{kOneMonitor, kScreen};
  const auto below = bar_for({100, 100, 600, 400});
  const auto props = property_bar_layout(below, MarkKind::kRect, screen);
  ASSERT_TRUE(props.has_value());
  EXPECT_EQ(props->rect, (Rect{194, 550, 325, 36}));
  EXPECT_EQ(props->sizes.front(), (SizeButton{0, 198, 554, 28, 28}));
  EXPECT_EQ(props->sizes.back().level, 2u);
  ASSERT_TRUE(props->colours.has_value());
  EXPECT_EQ(props->colours->front(), (Swatch{0xE53935, 291, 554, 28, 28}));
  EXPECT_EQ(props->colours->back().colour, 0xFFFFFFu);

  // Mosaic and blur take no colour: only the three sizes.
  for (const MarkKind kind : {MarkKind::kMosaic, MarkKind::kBlur}) {
    const auto plain = property_bar_layout(below, kind, screen);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->rect.width, 92);
    EXPECT_FALSE(plain->colours.has_value());
  }

  // A bar above the selection has the property bar above it.
  const auto above = bar_for({100, 900, 600, 180});
  EXPECT_EQ(property_bar_layout(above, MarkKind::kPen, screen)->rect, (Rect{194, 814, 325, 36}));
  // A toolbar inside the bottom edge has no room below: the bar goes above it.
  const auto inside = bar_for(kScreen);
  EXPECT_EQ(property_bar_layout(inside, MarkKind::kPen, screen)->rect, (Rect{1414, 994, 325, 36}));

  EXPECT_FALSE(property_bar_layout(below, std::nullopt, screen));
  EXPECT_FALSE(property_bar_layout(std::nullopt, MarkKind::kRect, screen));
}

TEST(SnipBars, PropertyBarToolIsTheToolElseTheSelectedMark) {
  EXPECT_EQ(property_bar_tool(5, MarkKind::kRect), MarkKind::kMosaic);
  EXPECT_EQ(property_bar_tool(kNoTool, MarkKind::kArrow), MarkKind::kArrow);
  EXPECT_EQ(property_bar_tool(kNoTool, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tw::snip
