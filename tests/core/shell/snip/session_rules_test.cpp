/*
 * Checks small rules around a snip session: the scale taken from a monitor's DPI, the smallest
 * usable gesture area, its text form, and the slot that remembers the last region.
 */
#include "core/shell/snip/session_rules.h"

#include <gtest/gtest.h>

namespace tw::snip {
namespace {

TEST(SnipSessionRules, MonitorScaleFromDpi) {
  // The scale is DPI / 96 held between 1 and 4: 72 would give 0.75 and 960 would give 10.
  EXPECT_EQ(monitor_scale(144), 1.5);
  EXPECT_EQ(monitor_scale(72), 1.0);
  EXPECT_EQ(monitor_scale(960), 4.0);
  EXPECT_EQ(monitor_scale(std::nullopt), 1.0);
}

TEST(SnipSessionRules, GestureAreaIsClippedAndAtLeastTenByTen) {
  const Rect screen{-1920, 0, 3840, 1080};
  EXPECT_EQ(gesture_area(Rect{0, 0, 10, 10}, screen), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(gesture_area(Rect{0, 0, 9, 200}, screen), std::nullopt);
  // Past the screen's edge it is clipped first: 15 tall becomes 5.
  EXPECT_EQ(gesture_area(Rect{100, 1075, 50, 15}, screen), std::nullopt);
  // The screen ends at x −1920 + 3840 = 1920, so 20 columns remain.
  EXPECT_EQ(gesture_area(Rect{1900, 1000, 50, 50}, screen), (Rect{1900, 1000, 20, 50}));
  EXPECT_EQ(gesture_area(std::nullopt, screen), std::nullopt);
  EXPECT_EQ(box_text(Rect{1, -2, 9, 200}), "x=1, y=-2, w=9, h=200");
  EXPECT_EQ(box_text(std::nullopt), "无");
}

TEST(SnipSessionRules, TheLastRegionSurvivesAPoisonedWriteButIsNotRead) {
  RegionSlot slot;
  EXPECT_EQ(slot.recall(), std::nullopt);
  slot.remember({1, 2, 3, 4});
  EXPECT_EQ(slot.recall(), (Rect{1, 2, 3, 4}));
  slot.poison_for_testing();
  // Writing to a poisoned slot must not throw, but neither the old nor the new region is returned
  // afterwards.
  slot.remember({5, 6, 7, 8});
  EXPECT_EQ(slot.recall(), std::nullopt);
  EXPECT_EQ(&last_region(), &last_region());
}

}  // namespace
}  // namespace tw::snip
