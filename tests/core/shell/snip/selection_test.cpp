/*
 * Checks how a selection starts: which rectangle is offered under the pointer, what a drag spans,
 * and how far the pointer must move before it counts as a drag. The cases cover two monitors of
 * different scale and an empty monitor list.
 */
#include "core/shell/snip/selection.h"

#include <vector>

#include <gtest/gtest.h>

namespace tw::snip {
namespace {

const Rect kScreen{0, 0, 3840, 1080};
const std::vector<Monitor> kMonitors = {{{0, 0, 1920, 1080}, 1.0}, {{1920, 0, 1920, 1080}, 1.5}};
const BarScreen kBoth{kMonitors, kScreen};

TEST(SnipSelection, HoverPicksTheTopWindowOnItsMonitor) {
  const std::vector<Rect> windows = {
      {100, 100, 300, 200}, {50, 50, 2000, 900}, {2500, 0, 100, 100}};
  // The first two windows both contain the point; the earlier one wins, so the list must run from
  // top to bottom.
  EXPECT_EQ(hover_candidate(windows, {150, 150}, kBoth), windows[0]);
  // A window reaching onto another monitor is cut to the pointer's.
  EXPECT_EQ(hover_candidate(windows, {1000, 500}, kBoth), (Rect{50, 50, 1870, 900}));
  // The window spans x 50 to 2050, which leaves 2050 − 1920 = 130 on this monitor.
  EXPECT_EQ(hover_candidate(windows, {1950, 500}, kBoth), (Rect{1920, 50, 130, 900}));
  // No window: the monitor.
  EXPECT_EQ(hover_candidate(windows, {3000, 1000}, kBoth), kMonitors[1].rect);
  // A window rectangle lying on another monitor than the pointer gives the monitor.
  const std::vector<Rect> stray = {{1900, 0, 1000, 1080}};
  const std::vector<Monitor> apart = {{{0, 0, 1000, 1080}, 1.0}, {{1000, 0, 900, 1080}, 1.0}};
  // The pointer is on neither monitor, so the first one stands in, and the window does not reach
  // it.
  EXPECT_EQ(hover_candidate(stray, {1950, 10}, {apart, kScreen}), apart[0].rect);
  EXPECT_EQ(hover_candidate(stray, {5, 5}, {{}, kScreen}), kScreen);
}

TEST(SnipSelection, DragSpansBothEndsInsideTheScreen) {
  // Both end pixels count: 5 to 10 is 6 wide.
  EXPECT_EQ(spanned_rect({10, 10}, {5, 20}, kScreen), (Rect{5, 10, 6, 11}));
  EXPECT_EQ(spanned_rect({10, 10}, {10, 10}, kScreen), (Rect{10, 10, 1, 1}));
  // The far end is first held to (3839, 0), giving 3839 − 3830 + 1 = 10.
  EXPECT_EQ(spanned_rect({3830, 10}, {5000, -50}, kScreen), (Rect{3830, 0, 10, 11}));
}

TEST(SnipSelection, ThresholdGrowsWithTheScale) {
  // The axes are not added up: 2 and 1 stay below 3.
  EXPECT_FALSE(past_drag_threshold({100, 100}, {102, 101}, kBoth));    // 2 px
  EXPECT_TRUE(past_drag_threshold({100, 100}, {100, 97}, kBoth));      // 3 px
  EXPECT_FALSE(past_drag_threshold({2000, 100}, {2004, 100}, kBoth));  // 1.5: 5 px needed
  EXPECT_TRUE(past_drag_threshold({2000, 100}, {2005, 100}, kBoth));
  EXPECT_TRUE(past_drag_threshold({0, 0}, {3, 0}, {{}, kScreen}));
}

}  // namespace
}  // namespace tw::snip
