/*
 * Checks the screen arithmetic that places the pet window in a work area and sets part of that
 * area aside for the key chips. Tables of inputs with exact expected results go through two
 * functions that need neither a window nor a clock. The placements share one rule: the point is
 * clamped so that the window stays inside the area, and a window too large for the area lands on
 * the area's own top left.
 */
#include "labs/runtime/placement.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

constexpr zones::Rect kArea{0, 0, 1920, 1040};
constexpr WindowSize kPet{460, 227};
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(PlaceLabsWindow, PositionsOnAFullHdWorkArea) {
  struct Case {
    std::string_view position;
    ScreenPoint offset;
    ScreenPoint pointer;
    float scale;
    ScreenPoint want;
  };
  // The margin is 16 times the scale: bottom_left gives y = 1040 - 227 - 16 = 797, and "follow" at
  // scale 2 adds 32 to the pointer. "custom" scales the offset and adds no margin, so -50 * 1.5 =
  // -75 clamps to 0. Unknown names end at the bottom left; "right" and "topright" still reach the
  // edges they name, but "left_top" does not reach the top.
  const Case cases[] = {
      {"bottom_left", {}, {}, 1, {16, 797}},
      {"top_right", {}, {}, 1, {1444, 16}},
      {"top_left", {}, {}, 1, {16, 16}},
      {"bottom_right", {}, {}, 1, {1444, 797}},
      {"bottom_center", {}, {}, 1, {730, 797}},
      {"follow", {}, {1900, 1000}, 1, {1460, 813}},
      {"follow", {}, {100, 200}, 2, {132, 232}},
      {"custom", {-50, 20}, {}, 1.5, {0, 30}},
      {"custom", {100, 20}, {}, 1.5, {150, 30}},
      {"middle", {}, {}, 1, {16, 797}},
      {"", {}, {}, 1, {16, 797}},
      {"right", {}, {}, 1, {1444, 797}},
      {"left_top", {}, {}, 1, {16, 797}},
      {"topright", {}, {}, 1, {1444, 16}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_labs_window(kArea, kPet, c.position, c.offset, c.pointer, c.scale), c.want)
        << c.position << " scale " << c.scale;
  }
}

TEST(PlaceLabsWindow, AreaOffsetOnASecondMonitor) {
  const zones::Rect area{1920, -200, 1280, 984};
  // The area's origin counts: 1920 + 1280 - 460 - 16 = 2724 and -200 + 16 = -184.
  EXPECT_EQ(place_labs_window(area, kPet, "top_right", {}, {}, 1), (ScreenPoint{2724, -184}));
  EXPECT_EQ(place_labs_window(area, kPet, "custom", {10, 10}, {}, 1), (ScreenPoint{1930, -190}));
}

TEST(PlaceLabsWindow, AWindowLargerThanTheAreaSitsAtItsTopLeft) {
  for (std::string_view position : {"bottom_left", "top_right", "bottom_center", "follow"}) {
    EXPECT_EQ(place_labs_window({100, 50, 300, 200}, {2000, 1000}, position, {}, {5000, 5000}, 1),
              (ScreenPoint{100, 50}))
        << position;
  }
}

TEST(PlaceLabsWindow, ExtremeScalesAndOffsetsSaturateInsideTheArea) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN margin is 0.
  EXPECT_EQ(place_labs_window(kArea, kPet, "top_left", {}, {}, nan), (ScreenPoint{0, 0}));
  EXPECT_EQ(place_labs_window(kArea, kPet, "custom", {30, 30}, {}, nan), (ScreenPoint{0, 0}));
  // A huge margin pushes every edge out, then the clamp brings it back.
  EXPECT_EQ(place_labs_window(kArea, kPet, "bottom_left", {}, {}, 1e30f), (ScreenPoint{1460, 0}));
  EXPECT_EQ(place_labs_window(kArea, kPet, "top_right", {}, {}, 1e30f), (ScreenPoint{0, 813}));
  EXPECT_EQ(place_labs_window(kArea, kPet, "custom", {kMax, kMin}, {}, 1e30f),
            (ScreenPoint{1460, 0}));
  EXPECT_EQ(place_labs_window(kArea, kPet, "custom", {kMin, kMax}, {}, 1), (ScreenPoint{0, 813}));
  EXPECT_EQ(place_labs_window(kArea, kPet, "follow", {}, {kMax, kMin}, 1), (ScreenPoint{1460, 0}));
  // The right edge of this area lies beyond the int32 range, so adding in 32 bits would overflow.
  // A window as large as the area leaves no free space, and the origin is the one place left.
  const zones::Rect far{kMax - 100, kMin, kMax, kMax};
  const ScreenPoint p = place_labs_window(far, {kMax, kMax}, "bottom_right", {}, {}, 1e30f);
  EXPECT_EQ(p, (ScreenPoint{kMax - 100, kMin}));
}

TEST(PetAreaBesideKeys, TheChipsAndTheirGapComeOffTheCornersSideButNoMoreThanTheArea) {
  struct Case {
    zones::Rect area;
    std::uint32_t keys_height;
    std::string_view position;
    zones::Rect want;
  };
  // Chips of 60 plus a gap of 8 take 68 off: 1040 - 68 = 972. In an area 50 high the cut stops at
  // 50, so a top corner moves y from 100 to 150 and height 0 remains. In the last row keys_height
  // + 8 would wrap to 7 in 32 bits, and y must saturate at kMax.
  const Case cases[] = {
      {kArea, 60, "bottom_left", {0, 0, 1920, 972}},
      {kArea, 60, "top_right", {0, 68, 1920, 972}},
      {{0, 100, 1920, 50}, 60, "bottom_left", {0, 100, 1920, 0}},
      {{0, 100, 1920, 50}, 60, "top_left", {0, 150, 1920, 0}},
      {{0, kMax - 10, 100, kMax}, 0xFFFFFFFFu, "top_left", {0, kMax, 100, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pet_area_beside_keys(c.area, c.keys_height, c.position), c.want)
        << c.position << " " << c.area.height;
  }
}

}  // namespace
}  // namespace tw::labs
