#include "labs/win/monitors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"

namespace tw::labs::win {
namespace {

namespace p = platform;

TEST(LabsMonitorList, GivesNameWorkAreaScaleAndPrimaryOrTheFallbackMonitor) {
  p::sim::Desktop sim;
  const LabsMonitor fallback{
      .name = "", .work_area = {0, 0, 800, 600}, .scale = 1.0, .primary = true};
  EXPECT_THAT(labs_monitor_list(), ::testing::ElementsAre(fallback));
  sim.add_monitor(
      {.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}, .primary = true});
  sim.add_monitor({.rect = {1920, 0, 3840, 1080}, .dpi = 144, .device = "\\\\.\\DISPLAY7"});
  EXPECT_THAT(
      labs_monitor_list(),
      ::testing::ElementsAre(LabsMonitor{"\\\\.\\DISPLAY1", {0, 0, 1920, 1040}, 1.0, true},
                             LabsMonitor{"\\\\.\\DISPLAY7", {1920, 0, 1920, 1080}, 1.5, false}));
  sim.fail_next(p::sim::Api::kEnumMonitors, Error{ErrorCode::kIo, "refused"});
  EXPECT_THAT(labs_monitor_list(), ::testing::ElementsAre(fallback));

  // A monitor whose information cannot be read is left out.
  sim.fail_next(p::sim::Api::kMonitorInfo, Error{ErrorCode::kIo, "refused"});
  EXPECT_THAT(labs_monitor_list(),
              ::testing::ElementsAre(::testing::Field(&LabsMonitor::name, "\\\\.\\DISPLAY7")));
  for (int i = 0; i < 2; ++i) {
    sim.fail_next(p::sim::Api::kMonitorInfo, Error{ErrorCode::kIo, "refused"});
  }
  EXPECT_THAT(labs_monitor_list(), ::testing::ElementsAre(fallback));
}

TEST(ChooseMonitors, CursorPetAndKeysMonitorsWithTheirFallbacks) {
  const std::vector<LabsMonitor> list{{"A", {0, 0, 100, 100}, 1.0, false},
                                      {"B", {100, 0, 100, 100}, 1.0, true},
                                      {"C", {200, 0, 100, 100}, 1.0, true}};
  struct Case {
    ScreenPoint cursor;
    std::string_view display;
    std::string_view keys_position;
    std::string_view cursor_name, pet_name, keys_name;
  };
  for (const Case& c : {
           Case{{50, 50}, "C", "follow", "A", "C", "A"},
           Case{{50, 50}, "C", "bottom_left", "A", "C", "B"},
           // Right and bottom edges belong to the next monitor or none.
           Case{{100, 99}, "gone", "follow", "B", "B", "B"},
           Case{{300, 50}, "", "follow", "B", "B", "B"},
           Case{{250, 100}, "A", "follow", "B", "A", "B"},
       }) {
    const MonitorChoice got = choose_monitors(list, c.cursor, c.display, c.keys_position);
    EXPECT_EQ(got.cursor->name, c.cursor_name) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(got.pet->name, c.pet_name) << c.display;
    EXPECT_EQ(got.keys->name, c.keys_name) << c.keys_position;
  }
  const std::vector<LabsMonitor> none_primary{{"X", {0, 0, 10, 10}, 1.0, false},
                                              {"Y", {10, 0, 10, 10}, 1.0, false}};
  EXPECT_EQ(choose_monitors(none_primary, {-5, -5}, "", "").cursor->name, "X");
}

}  // namespace
}  // namespace tw::labs::win
