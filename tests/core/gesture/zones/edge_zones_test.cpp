#include "core/gesture/zones/edge_zones.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace tw::zones {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

const std::vector<Rect> kOne = {{0, 0, 1920, 1080}};
const std::vector<Rect> kSideBySide = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
// An L-shaped desktop: a smaller monitor right of the first, top-aligned,
// leaves a gap below it.
const std::vector<Rect> kLShape = {{0, 0, 1920, 1080}, {1920, 0, 1280, 720}};

struct ZoneCase {
  std::int32_t x;
  std::int32_t y;
  std::uint8_t mask;  // 0: no zone
};

void expect_zones(const std::vector<Rect>& monitors, const std::vector<ZoneCase>& cases) {
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << "," << c.y << ")");
    const std::optional<ZoneHit> hit = edge_zone_at(c.x, c.y, monitors);
    EXPECT_EQ(hit ? hit->mask : 0, c.mask);
  }
}

TEST(EdgeZones, SingleMonitorEdgesAndCorners) {
  expect_zones(kOne, {
                         {0, 0, kZoneTopLeft},
                         {3, 5, kZoneTopLeft},
                         {6, 2, kZoneTopLeft},  // left 6 still reaches the corner
                         {7, 2, kZoneTop},
                         {0, 500, kZoneLeft},
                         {4, 500, kZoneLeft},
                         {5, 500, 0},
                         {960, 540, 0},
                         {1919, 1079, kZoneBottomRight},
                         {960, 1079, kZoneBottom},
                         {1915, 500, kZoneRight},
                         {1919, 0, kZoneTopRight},
                         {0, 1079, kZoneBottomLeft},
                     });
}

TEST(EdgeZones, SharedEdgesAreNotOuter) {
  expect_zones(kSideBySide, {
                                {1919, 500, 0},
                                {1920, 500, 0},
                                {1919, 0, kZoneTop},
                                {1920, 1079, kZoneBottom},
                                {3839, 0, kZoneTopRight},
                                {0, 0, kZoneTopLeft},
                            });
}

TEST(EdgeZones, PointInLayoutGapUsesNearestMonitorWithNegativeDistance) {
  // (2000, 900) lies below the small monitor: 81 px right of the large one,
  // 181 px below the small one, so the large one is nearer and its right
  // edge (distance -81) is close.
  const std::optional<ZoneHit> hit = edge_zone_at(2000, 900, kLShape);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->mask, kZoneRight);
  EXPECT_EQ(hit->monitor, kLShape[0]);
  // Within the small monitor's rows the large monitor's right edge is shared.
  expect_zones(kLShape, {{1919, 500, 0}, {1919, 900, kZoneRight}, {3199, 719, kZoneBottomRight}});
}

TEST(EdgeZones, ThinMonitorNeverMakesOppositeCorners) {
  const std::vector<Rect> strip = {{0, 0, 1920, 4}};
  expect_zones(strip, {
                          {500, 1, kZoneTop},  // top 1 and bottom 2: opposite, edge rule
                          {500, 2, kZoneBottom},
                          {0, 1, kZoneLeft},  // three close edges: the nearest wins
                      });
  // Equal distances: top before bottom, left before right.
  expect_zones({{0, 0, 1920, 9}}, {{500, 4, kZoneTop}});
  expect_zones({{0, 0, 9, 1080}}, {{4, 500, kZoneLeft}});
}

TEST(EdgeZones, NoValidMonitorGivesNothing) {
  const std::vector<std::vector<Rect>> lists = {
      {}, {{0, 0, 0, 1080}}, {{0, 0, 1920, -5}, {100, 100, 0, 0}}};
  for (const auto& monitors : lists) {
    SCOPED_TRACE(monitors.size());
    EXPECT_FALSE(monitor_for_point(0, 0, monitors));
    EXPECT_FALSE(edge_zone_at(0, 0, monitors));
  }
  // A zero-size rectangle beside a monitor does not make its edge shared.
  expect_zones({{0, 0, 1920, 1080}, {1920, 0, 0, 1080}}, {{1919, 500, kZoneRight}});
}

TEST(EdgeZones, MonitorForPointPrefersContainingThenNearestThenEarlier) {
  const std::vector<Rect> overlapping = {{0, 0, 100, 100}, {50, 0, 100, 100}};
  EXPECT_EQ(monitor_for_point(60, 10, overlapping), overlapping[0]);
  EXPECT_EQ(monitor_for_point(149, 10, overlapping), overlapping[1]);
  // Equidistant from both: the earlier one.
  const std::vector<Rect> apart = {{0, 0, 100, 100}, {200, 0, 100, 100}};
  EXPECT_EQ(monitor_for_point(149, 50, apart), apart[0]);
  EXPECT_EQ(monitor_for_point(150, 50, apart), apart[1]);
  EXPECT_EQ(monitor_for_point(-1000, -1000, kLShape), kLShape[0]);
}

TEST(EdgeZones, ExtremeCoordinatesDoNotOverflow) {
  const std::vector<Rect> far = {{kMax - 99, kMax - 99, 100, 100}, {kMin, kMin, kMax, kMax}};
  expect_zones(far, {
                        {kMax, kMax, kZoneBottomRight},
                        {kMin, kMin, kZoneTopLeft},
                        {kMax - 99, kMax - 50, kZoneLeft},
                    });
  // The squared distance to the first monitor is just above 2^64; wrapped
  // to 64 bits it would look smaller than the second's 10^10.
  const std::vector<Rect> wide = {{kMin, 0, 1, 1}, {kMax - 100000, 131072, 1, 1}};
  EXPECT_EQ(monitor_for_point(kMax, 131072, wide), wide[1]);
  const std::vector<Rect> corners = {{kMin, kMin, 10, 10}, {kMax - 9, kMax - 9, 10, 10}};
  EXPECT_EQ(monitor_for_point(kMin + 2, kMax, corners), corners[1]);
  EXPECT_EQ(monitor_for_point(kMin, kMax - 20, corners), corners[0]);
  EXPECT_TRUE(edge_zone_at(kMax, kMin, corners));
}

TEST(EdgeZones, ArmedZoneHoldsOnlyNearEveryArmedEdge) {
  const Rect screen = kOne[0];
  struct ArmedCase {
    std::uint8_t mask;
    std::int32_t x;
    std::int32_t y;
    bool held;
  };
  const ArmedCase cases[] = {
      {kZoneTop, 960, 1, true},
      {kZoneTop, 960, 2, false},
      {kZoneTop, 1919, 0, true},  // a top edge is still held in the top-right corner
      {kZoneTopLeft, 0, 0, true},
      {kZoneTopLeft, 0, 500, false},
      {kZoneTopLeft, 1, 1, true},
      {kZoneTopLeft, 1, 2, false},
      {kZoneBottomRight, 1918, 1078, true},
      {kZoneRight, 1919, 500, true},
  };
  for (const ArmedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.mask} << " at (" << c.x << "," << c.y << ")");
    EXPECT_EQ(is_in_armed_zone(true, c.mask, screen, kOne, c.x, c.y), c.held);
  }
  EXPECT_FALSE(is_in_armed_zone(false, kZoneTop, screen, kOne, 960, 0));
  EXPECT_FALSE(is_in_armed_zone(true, kZoneTop, Rect{0, 0, 0, 0}, kOne, 960, 0));
  // Near the armed rectangle's edge but on a shared edge of the desktop.
  EXPECT_FALSE(is_in_armed_zone(true, kZoneRight, kSideBySide[0], kSideBySide, 1919, 500));
}

TEST(EdgeZones, NamesAndKeysComeFromOneTable) {
  struct NameCase {
    std::uint8_t mask;
    std::string_view log_name;
    std::string_view key;
  };
  const NameCase cases[] = {
      {1, "上边", "edge.1"},   {2, "右边", "edge.2"},     {3, "右上角", "edge.3"},
      {4, "下边", "edge.4"},   {6, "右下角", "edge.6"},   {8, "左边", "edge.8"},
      {9, "左上角", "edge.9"}, {12, "左下角", "edge.12"}, {0, "未知边角", ""},
      {5, "未知边角", ""},     {15, "未知边角", ""},      {255, "未知边角", ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(int{c.mask});
    EXPECT_EQ(zone_log_name(c.mask), c.log_name);
    EXPECT_EQ(zone_translation_key(c.mask), c.key);
  }
}

}  // namespace
}  // namespace tw::zones
