#include "core/action/action_geometry/geometry.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace tw::geometry {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

MonitorGeometry monitor_at(double x, double y, double w = 1920, double h = 1080) {
  return {{x, y, w, h}, {x, y, w, h - 40}};
}

TEST(LayoutGeometry, ShellWindowsAndTheDesktopAreNoLayoutTargets) {
  for (const auto* cls :
       {"Progman", "WorkerW", "Shell_TrayWnd", "SHELLDLL_DefView", "Shell_SecondaryTrayWnd"}) {
    EXPECT_FALSE(is_layout_target(false, cls)) << cls;
  }
  for (const auto* cls : {"progman", "Progman ", "Notepad", ""}) {
    EXPECT_TRUE(is_layout_target(false, cls)) << cls;
    EXPECT_FALSE(is_layout_target(true, cls)) << cls;
  }
}

TEST(LayoutGeometry, MonitorsFollowLeftToRightThenTopToBottomAndWrap) {
  const std::vector<MonitorGeometry> row = {monitor_at(0, 0), monitor_at(1920, 0),
                                            monitor_at(-1280, 0)};
  EXPECT_EQ(step_monitor(row, 2, +1), 0u);
  EXPECT_EQ(step_monitor(row, 0, +1), 1u);
  EXPECT_EQ(step_monitor(row, 1, +1), 2u);  // from 1920 to -1280
  EXPECT_EQ(step_monitor(row, 2, -1), 1u);  // from -1280 to 1920

  const std::vector<MonitorGeometry> stacked = {monitor_at(0, 1080), monitor_at(0, 0)};
  EXPECT_EQ(step_monitor(stacked, 1, +1), 0u);
  EXPECT_EQ(step_monitor(stacked, 1, -1), 0u);  // two: next is previous

  const std::vector<MonitorGeometry> one_usable = {monitor_at(0, 0), monitor_at(1920, 0, 0)};
  EXPECT_EQ(step_monitor(one_usable, 0, +1), std::nullopt);
  EXPECT_EQ(step_monitor(one_usable, 1, +1), std::nullopt);
  const std::vector<MonitorGeometry> flat_work = {
      monitor_at(0, 0), monitor_at(1920, 0), {{-1920, 0, 1920, 1080}, {-1920, 0, 1920, 0}}};
  EXPECT_EQ(step_monitor(flat_work, 2, +1), std::nullopt);
  EXPECT_EQ(step_monitor(flat_work, 1, +1), 0u);
}

TEST(LayoutGeometry, AWindowMovesBetweenWorkAreasInProportion) {
  EXPECT_EQ(map_between_work_areas({100, 100, 800, 600}, {0, 0, 2000, 1000}, {2000, 0, 1000, 500}),
            (LayoutRect{2050, 50, 400, 300}));
  EXPECT_EQ(map_between_work_areas({100, 100, 800, 600}, {0, 0, 0, 1000}, {2000, 0, 1000, 500}),
            std::nullopt);
  EXPECT_EQ(map_between_work_areas({0, 0, 1e308, 10}, {0, 0, 1e-308, 10}, {0, 0, 10, 10}),
            std::nullopt);
}

TEST(LayoutGeometry, TheOuterRectangleAddsTheInvisibleBorders) {
  EXPECT_EQ(outer_from_visible({7, 0, 7, 7}, {0, 0, 960, 1040}), (LayoutRect{-7, 0, 974, 1047}));
  for (const LayoutRect bad : {LayoutRect{0, 0, 0, 10}, LayoutRect{kNaN, 0, 10, 10},
                               LayoutRect{0, 0, kInf, 10}, LayoutRect{0, 1e308, 10, 1e308}}) {
    EXPECT_EQ(outer_from_visible({}, bad), std::nullopt);
  }
  EXPECT_EQ(outer_from_visible({0, 0, -20, 0}, {0, 0, 10, 10}), std::nullopt);
}

}  // namespace
}  // namespace tw::geometry
