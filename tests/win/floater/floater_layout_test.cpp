/*
 * Checks how a floater's settings become a scaled place on one of two monitors, and how a drop is
 * turned back into settings. Both directions use the same monitor list, whose second entry has
 * scale 1.5, so offsets stored unscaled and places given in real pixels can be told apart.
 */
#include "win/floater/floater_layout.h"

#include <vector>

#include <gtest/gtest.h>

namespace tw::win {
namespace {

const std::vector<labs::LabsMonitor> kMonitors = {
    {"\\\\.\\DISPLAY1", {0, 0, 1920, 1040}, 1.0, true},
    {"\\\\.\\DISPLAY2", {1920, 0, 1280, 1000}, 1.5, false},
};

config::FloaterSettings custom(std::string display, std::int32_t x, std::int32_t y) {
  config::FloaterSettings s;
  s.position = "custom";
  s.display = std::move(display);
  s.offset = {x, y};
  return s;
}

TEST(FloaterLayout, DefaultAndCustomPlacesStayInTheWorkArea) {
  config::FloaterSettings large;
  // Size 7 comes out at 72 pixels: the right margin stays 32 and the centre stays at y 644, so the
  // top moves from 616 to 608.
  large.size = 7;
  struct Case {
    config::FloaterSettings settings;
    FloaterPlace place;
  };
  const Case cases[] = {
      {{}, {1832, 616, 56, 1.0}},
      {large, {1920 - 72 - 32, 644 - 36, 72, 1.0}},
      {custom("\\\\.\\DISPLAY2", 100, 50), {1920 + 150, 75, 84, 1.5}},
      // Far outside: 24 scaled pixels from left, right and bottom, flush at the top.
      {custom("\\\\.\\DISPLAY1", -5000, -5000), {24, 0, 56, 1.0}},
      {custom("\\\\.\\DISPLAY1", 5000, 5000), {1920 - 56 - 24, 1040 - 56 - 24, 56, 1.0}},
      // A monitor no longer there: the default place of the primary one.
      {custom("\\\\.\\DISPLAY9", 10, 10), {1832, 616, 56, 1.0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout_floater_place(c.settings, kMonitors), c.place) << c.settings.display;
  }
  EXPECT_EQ(layout_floater_place({}, {}), std::nullopt);
}

TEST(FloaterLayout, DropStoresTheUnscaledOffsetOnTheMonitorUnderTheCentre) {
  const labs::LabsMonitor* m = floater_monitor(kMonitors, 1920 + 300, 150, 84);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "\\\\.\\DISPLAY2");
  // The centre (-472, -472) lies on neither monitor, so the primary one is the answer.
  EXPECT_TRUE(floater_monitor(kMonitors, -500, -500, 56)->primary);
  config::FloaterSettings s;
  // The offset from the monitor's corner is divided by the scale and rounded: 300 / 1.5 = 200, and
  // 151 / 1.5 = 100.67 is stored as 101.
  store_floater_place(s, *m, 1920 + 300, 151);
  EXPECT_EQ(s.position, "custom");
  EXPECT_EQ(s.display, "\\\\.\\DISPLAY2");
  EXPECT_EQ(s.offset, (config::ScreenOffset{200, 101}));
}

TEST(FloaterLayout, IdleOpacityHasAFloorAndDrawingNone) {
  config::FloaterSettings s;
  s.idle_opacity = 0;
  s.drawing_opacity = 0;
  EXPECT_EQ(floater_opacity(s, false), 20u);
  EXPECT_EQ(floater_opacity(s, true), 0u);
  s.idle_opacity = 150;
  EXPECT_EQ(floater_opacity(s, false), 150u);  // apply_opacity caps it at 100
}

}  // namespace
}  // namespace tw::win
