#include "platform/window/window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/monitor/monitor.h"
#include "platform/process/process.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::ElementsAre;
using tw::testing::HasCode;
using tw::testing::IsOk;

TEST(Window, PointFindsTopmostVisibleDeepestWindow) {
  sim::Desktop sim;
  sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  const Window back = sim.add_window({.class_name = "Back", .pid = 10, .rect = {0, 0, 800, 600}});
  const Window front =
      sim.add_window({.class_name = "Front", .pid = 11, .rect = {100, 100, 300, 300}});
  const Window hidden = sim.add_window(
      {.class_name = "Hidden", .pid = 12, .rect = {0, 0, 1920, 1080}, .visible = false});
  const Window child = sim.add_window(
      {.class_name = "Child", .pid = 11, .rect = {150, 150, 200, 200}, .parent = front});
  // Click-through needs both styles; a layered window alone is hit.
  const Window overlay = sim.add_window({.class_name = "Overlay",
                                         .pid = 12,
                                         .ex_style = kWsExLayered | kWsExTransparent,
                                         .rect = {0, 0, 1920, 1080}});
  const Window glass = sim.add_window(
      {.class_name = "Glass", .pid = 12, .ex_style = kWsExLayered, .rect = {900, 900, 950, 950}});

  EXPECT_EQ(window_from_point({910, 910}), glass);
  EXPECT_EQ(window_from_point({50, 50}), back);
  EXPECT_EQ(window_from_point({120, 120}), front);
  EXPECT_EQ(window_from_point({160, 160}), child);
  EXPECT_EQ(root_window(child), front);
  EXPECT_EQ(window_from_point({1000, 1000}), Window{});
  EXPECT_THAT(top_level_windows(), ElementsAre(glass, overlay, hidden, front, back));
  EXPECT_EQ(class_name(desktop_window()), "#32769");
  EXPECT_EQ(window_rect(desktop_window()), (RectI{0, 0, 1920, 1080}));
}

TEST(Window, QueriesOnDestroyedWindowsGiveNothing) {
  sim::Desktop sim;
  const Window w = sim.add_window({.class_name = "Notepad", .title = "a.txt", .pid = 7, .tid = 8});
  ASSERT_EQ(window_thread_process(w)->pid, 7u);
  EXPECT_EQ(window_thread_process(w)->tid, 8u);
  sim.remove_window(w);
  EXPECT_FALSE(is_window(w));
  EXPECT_EQ(class_name(w), std::nullopt);
  EXPECT_EQ(window_text(w), std::nullopt);
  EXPECT_EQ(window_rect(w), std::nullopt);
  EXPECT_FALSE(window_thread_process(w).has_value());
  EXPECT_EQ(window_from_point({0, 0}), Window{});
}

TEST(Window, TitlesAreCutInUtf16UnitsAndRepairedToUtf8) {
  sim::Desktop sim;
  struct Case {
    std::u16string stored;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {u"abcdef", 4, "abcd"},
      {u"a\U0001F600b", 2, "a"},  // the pair does not fit
      {u"a\U0001F600b", 3, "a\xF0\x9F\x98\x80"},
      {std::u16string{u'x', char16_t(0xD800), u'y'}, 512, "x\xEF\xBF\xBDy"},
      {std::u16string{char16_t(0xDC00)}, 512, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const Window w = sim.add_window({.class_name = "T", .title_utf16 = c.stored});
    EXPECT_EQ(window_text(w, c.max), c.expected);
  }
}

TEST(Window, OwnWindowsBelongToTheirThreadAndCarryProperties) {
  sim::Desktop sim;
  auto w = create_window({.class_name = "TracewhirlTray", .title = "tray"});
  ASSERT_THAT(w, IsOk());
  EXPECT_EQ(window_thread_process(*w)->pid, current_process_id());
  EXPECT_TRUE(set_window_prop(*w, "tw.mark", 7));
  EXPECT_EQ(window_prop(*w, "tw.mark"), 7);
  EXPECT_EQ(window_prop(*w, "other"), std::nullopt);
  EXPECT_EQ(class_name(*w), "TracewhirlTray");
  EXPECT_FALSE(is_window_visible(*w));
  // Raising puts our window back above a later one; others' are not ours to move.
  const Window later = sim.add_window({.class_name = "Later", .pid = 9});
  EXPECT_TRUE(raise_window(*w));
  EXPECT_EQ(top_level_windows().front(), *w);
  EXPECT_FALSE(raise_window(later));

  sim.fail_next(sim::Api::kCreateWindow, Error(ErrorCode::kIo, "out of handles"));
  EXPECT_FALSE(create_window({.class_name = "X"}).has_value());
  EXPECT_TRUE(destroy_window(*w));
  EXPECT_FALSE(destroy_window(*w));
}

TEST(Monitor, PointAndWindowFindTheirMonitorAndTheVirtualScreenBoundsAll) {
  sim::Desktop sim;
  EXPECT_EQ(virtual_screen(), RectI{});
  const Monitor left =
      sim.add_monitor({.rect = {-1280, 0, 0, 1024}, .work = RectI{-1280, 0, 0, 984}, .dpi = 144});
  const Monitor main = sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
  EXPECT_EQ(virtual_screen(), (RectI{-1280, 0, 1920, 1080}));
  EXPECT_EQ(monitor_from_point({-5, 10}), left);
  EXPECT_EQ(monitor_from_point({5000, 10}), main);  // nearest
  const Window w = sim.add_window({.class_name = "W", .rect = {-100, 0, 1500, 500}});
  EXPECT_EQ(monitor_from_window(w), main);
  auto info = monitor_info(left);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->work, (RectI{-1280, 0, 0, 984}));
  EXPECT_EQ(info->dpi, 144u);
  EXPECT_FALSE(info->primary);
  EXPECT_EQ(info->device, "\\\\.\\DISPLAY1");
}

TEST(Process, PathsElevationAndSnapshot) {
  sim::Desktop sim;
  sim.own_process(77, "C:\\Apps\\tracewhirl.exe", true);
  sim.add_process(100, {.image_path = "C:\\Windows\\explorer.exe"});
  sim.add_process(4, {.image_path = "C:\\Windows\\System32\\csrss.exe", .protected_ = true});
  EXPECT_EQ(current_process_id(), 77u);
  EXPECT_EQ(current_exe_path(), "C:\\Apps\\tracewhirl.exe");
  EXPECT_THAT(process_image_path(100),
              tw::testing::IsOkAnd(std::string("C:\\Windows\\explorer.exe")));
  EXPECT_THAT(process_image_path(4), HasCode(ErrorCode::kIo));
  EXPECT_THAT(process_image_path(5), HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(process_elevated(77), tw::testing::IsOkAnd(true));
  EXPECT_FALSE(process_elevated(4).has_value());
  // The own token is read once: a later change is not seen for the run.
  EXPECT_TRUE(own_process_elevated());
  sim.own_process(77, "C:\\Apps\\tracewhirl.exe", false);
  EXPECT_TRUE(own_process_elevated());
  EXPECT_THAT(process_elevated(77), tw::testing::IsOkAnd(false));
  sim.remove_process(100);
  EXPECT_FALSE(process_image_path(100).has_value());
  std::vector<std::string> names;
  for (const auto& e : process_snapshot()) names.push_back(e.exe_file);
  EXPECT_THAT(names, ElementsAre("csrss.exe", "tracewhirl.exe"));
}

TEST(Process, LaunchesAreRecordedWithTheirElevation) {
  sim::Desktop sim;
  sim.own_process(77, "C:\\Apps\\tracewhirl.exe", true);
  sim.add_process(100, {.image_path = "C:\\Windows\\explorer.exe"});
  ASSERT_THAT(create_process({.command_line = "\"C:\\x\\p.exe\""}), IsOk());
  ASSERT_THAT(create_process({.command_line = "p.exe", .parent_pid = 100}), IsOk());
  EXPECT_FALSE(create_process({.command_line = "p.exe", .parent_pid = 999}).has_value());
  sim.fail_next(sim::Api::kCreateProcess, Error(ErrorCode::kIo, "denied"));
  EXPECT_FALSE(create_process({.command_line = "q.exe"}).has_value());
  const auto logs = sim.logs();
  ASSERT_EQ(logs.launches.size(), 2u);
  EXPECT_TRUE(logs.launches[0].elevated);
  EXPECT_FALSE(logs.launches[1].elevated);
  EXPECT_EQ(logs.launches[1].parent_pid, 100u);
}

TEST(Process, EnvironmentAndLanguages) {
  sim::Desktop sim;
  sim.set_env("SystemRoot", "D:\\Win");
  sim.set_ui_languages({"zh-CN", "en-US"});
  EXPECT_EQ(environment_variable("SystemRoot"), "D:\\Win");
  EXPECT_EQ(environment_variable("Missing"), std::nullopt);
  EXPECT_THAT(preferred_ui_languages(), ElementsAre("zh-CN", "en-US"));
}

}  // namespace
}  // namespace tw::platform
