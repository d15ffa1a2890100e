#include "core/shell/snip/geometry.h"

#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::snip {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SnipGeometry, HandlesSitOnTheCornersAndSideMiddles) {
  const auto h = handle_points({10, 20, 5, 4});
  std::vector<Point> at;
  for (const EdgePoint& e : h) at.push_back(e.at);
  EXPECT_THAT(at, ElementsAre(Point{10, 20}, Point{12, 20}, Point{14, 20}, Point{10, 21},
                              Point{14, 21}, Point{10, 23}, Point{12, 23}, Point{14, 23}));
  EXPECT_EQ(h[4], (EdgePoint{1, 0, {14, 21}}));
  // The middle truncates toward zero on negative coordinates.
  EXPECT_EQ(handle_points({-5, -5, 2, 2})[1].at, (Point{-4, -5}));
}

TEST(SnipGeometry, SelectionZones) {
  const Rect r{100, 100, 50, 40};
  struct Case {
    Point p;
    SelectionZone zone;
  };
  const Case cases[] = {
      {{125, 120}, {true, 0, 0}},   // inside: moves
      {{103, 120}, {true, -1, 0}},  // near the left edge
      {{152, 138}, {true, 1, 1}},   // just past the bottom-right corner
      {{94, 94}, {true, -1, -1}},   // within the tolerance outside
      {{93, 120}, {false, 0, 0}},   // beyond it
      {{156, 120}, {false, 0, 0}},  // x + w + t is outside
  };
  for (const Case& c : cases) EXPECT_EQ(selection_zone(r, c.p, 6), c.zone) << c.p.x << "," << c.p.y;
  // Both distances equal on a one-pixel-wide selection: the left edge.
  EXPECT_EQ(selection_zone({10, 10, 1, 50}, {10, 30}, 6), (SelectionZone{true, -1, 0}));
}

TEST(SnipGeometry, DragMovesInsideTheBoundsAndResizesWithFlips) {
  const Rect bounds{0, 0, 100, 100};
  // A move stops at the bounds' edge with the size kept.
  EXPECT_EQ(drag_rect({10, 10, 20, 20}, 0, 0, {0, 0}, {500, -500}, bounds), (Rect{80, 0, 20, 20}));
  // The right edge (column 59) of a 10-wide rectangle dragged 15 left flips it:
  // columns 44 to the old left edge 50.
  EXPECT_EQ(drag_rect({50, 10, 10, 10}, 1, 0, {59, 15}, {44, 15}, bounds), (Rect{44, 10, 7, 10}));
  // A corner past the bounds is held at them.
  EXPECT_EQ(drag_rect({50, 50, 10, 10}, -1, -1, {50, 50}, {-20, -30}, bounds),
            (Rect{0, 0, 60, 60}));
  // Empty bounds change nothing.
  EXPECT_EQ(drag_rect({5, 5, 5, 5}, 0, 0, {0, 0}, {3, 3}, Rect{0, 0, 0, 10}), (Rect{5, 5, 5, 5}));
}

TEST(SnipGeometry, ArrowKeyNudges) {
  const Rect bounds{0, 0, 100, 100};
  const Rect r{10, 10, 20, 20};
  EXPECT_EQ(nudge_rect(r, NudgeMode::kMove, -1, 0, bounds), (Rect{9, 10, 20, 20}));
  EXPECT_EQ(nudge_rect({0, 0, 5, 5}, NudgeMode::kMove, -1, -1, bounds), (Rect{0, 0, 5, 5}));
  EXPECT_EQ(nudge_rect(r, NudgeMode::kGrow, 1, 0, bounds), (Rect{10, 10, 21, 20}));
  EXPECT_EQ(nudge_rect(r, NudgeMode::kGrow, 0, -1, bounds), (Rect{10, 9, 20, 21}));
  EXPECT_EQ(nudge_rect(r, NudgeMode::kShrink, 1, 0, bounds), (Rect{10, 10, 19, 20}));
  EXPECT_EQ(nudge_rect(r, NudgeMode::kShrink, 0, -1, bounds), (Rect{10, 11, 20, 19}));
  // Never below one pixel.
  EXPECT_EQ(nudge_rect({10, 10, 1, 1}, NudgeMode::kShrink, 1, 0, bounds), (Rect{10, 10, 1, 1}));
}

TEST(SnipGeometry, RectDifferences) {
  const Rect a{0, 0, 10, 10};
  EXPECT_THAT(rect_difference(a, {3, 3, 4, 4}), ElementsAre(Rect{0, 0, 10, 3}, Rect{0, 7, 10, 3},
                                                            Rect{0, 3, 3, 4}, Rect{7, 3, 3, 4}));
  EXPECT_THAT(rect_difference(a, {-5, -5, 30, 30}), IsEmpty());
  EXPECT_THAT(rect_difference(a, {5, 0, 10, 10}), ElementsAre(Rect{0, 0, 5, 10}));
  EXPECT_THAT(rect_difference(a, {20, 20, 1, 1}), ElementsAre(a));
  EXPECT_THAT(rect_difference({0, 0, 0, 5}, a), IsEmpty());

  EXPECT_THAT(rect_symmetric_difference(a, a), IsEmpty());
  EXPECT_THAT(rect_symmetric_difference(a, {20, 0, 5, 5}), ElementsAre(a, Rect{20, 0, 5, 5}));
  EXPECT_THAT(rect_symmetric_difference(a, {0, 0, 12, 10}), ElementsAre(Rect{10, 0, 2, 10}));
}

TEST(SnipGeometry, SnapsToTheNearest45Degrees) {
  // 30° below the horizontal snaps to 45°, 20° to 0°, the length kept.
  EXPECT_EQ(snap_to_45({0, 0}, {87, 50}), (Point{71, 71}));
  EXPECT_EQ(snap_to_45({10, 10}, {104, 44}), (Point{110, 10}));
  EXPECT_EQ(snap_to_45({0, 0}, {-3, 100}), (Point{0, 100}));
  EXPECT_EQ(snap_to_45({5, 5}, {5, 5}), (Point{5, 5}));
}

TEST(SnipGeometry, MonitorAtAPoint) {
  const std::vector<Monitor> monitors = {{{0, 0, 100, 100}, 1.0}, {{100, 0, 100, 100}, 1.5}};
  const Rect screen{0, 0, 200, 100};
  EXPECT_EQ(monitor_at(monitors, {150, 10}, screen), monitors[1]);
  EXPECT_EQ(monitor_at(monitors, {500, 500}, screen), monitors[0]);
  EXPECT_EQ(monitor_at({}, {5, 5}, screen), (Monitor{screen, 1.0}));
}

TEST(SnipGeometry, ExtremeCoordinatesSaturate) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(far_corner({kMax - 1, 0, 10, 1}), (Point{kMax, 0}));
  EXPECT_EQ(
      bounds_of_points(std::vector<Point>{{std::numeric_limits<std::int32_t>::min(), 0}, {kMax, 0}})
          .width,
      kMax);
  EXPECT_EQ(bounds_of_points({}), (Rect{}));
}

}  // namespace
}  // namespace tw::snip
