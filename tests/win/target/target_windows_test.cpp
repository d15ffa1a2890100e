#include "win/target/target_windows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "platform/types/types.h"
#include "platform/window/window.h"

namespace tw::win {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
namespace p = platform;

// A desktop with the shell, a taskbar, desktop icons and two programs.
class Targets : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
    sim_.add_process(900, {.image_path = "C:\\Windows\\explorer.exe"});
    sim_.add_process(20, {.image_path = "C:\\Tools\\App.exe"});
    sim_.add_process(4, {.image_path = "C:\\Windows\\System32\\csrss.exe", .protected_ = true});
    progman_ = sim_.add_window({.class_name = "Progman", .pid = 900, .rect = {0, 0, 1920, 1080}});
    icons_ = sim_.add_window({.class_name = "SHELLDLL_DefView",
                              .pid = 900,
                              .rect = {0, 0, 1920, 1080},
                              .parent = progman_});
    taskbar_ =
        sim_.add_window({.class_name = "Shell_TrayWnd", .pid = 900, .rect = {0, 1040, 1920, 1080}});
  }

  p::sim::Desktop sim_;
  p::Window progman_, icons_, taskbar_;
};

TEST_F(Targets, PointRecordsForTaskbarDesktopProgramsAndNothing) {
  const p::Window app = sim_.add_window(
      {.class_name = "AppWnd", .title = "App", .pid = 20, .rect = {100, 100, 500, 500}});
  const p::Window child = sim_.add_window(
      {.class_name = "Edit", .pid = 20, .rect = {120, 120, 200, 200}, .parent = app});
  (void)child;

  const auto taskbar = window_at_point_record(10, 1050);
  EXPECT_EQ(taskbar.window_class, "Shell_TrayWnd");
  EXPECT_EQ(taskbar.program_path, "C:\\Windows\\explorer.exe");
  EXPECT_FALSE(taskbar.desktop);

  const auto icons = window_at_point_record(900, 700);
  EXPECT_TRUE(icons.desktop);
  EXPECT_EQ(icons.window, progman_.id);  // the root of the icon view
  EXPECT_EQ(icons.program_path, std::nullopt);

  const auto program = window_at_point_record(150, 150);
  EXPECT_EQ(program.window, app.id);
  EXPECT_EQ(program.window_class, "AppWnd");
  EXPECT_EQ(program.process_id, 20u);
  EXPECT_EQ(program.program_path, "C:\\Tools\\App.exe");

  const auto nothing = window_at_point_record(5000, 5000);
  EXPECT_TRUE(nothing.desktop);
  EXPECT_EQ(nothing.window, p::desktop_window().id);
  EXPECT_EQ(nothing.window_class, "#32769");
}

TEST_F(Targets, FullscreenNeedsNoCaptionAndTheWholeMonitor) {
  struct Case {
    std::string name;
    std::string window_class;
    std::uint32_t style;
    p::RectI rect;
    bool fullscreen;
  };
  const Case cases[] = {
      {"borderless cover", "Game", 0, {0, 0, 1920, 1080}, true},
      {"bigger than the monitor", "Game", 0, {-8, -8, 1928, 1088}, true},
      {"captioned cover", "Game", p::kWsCaption, {0, 0, 1920, 1080}, false},
      {"half a caption counts as none", "Game", 0x00800000, {0, 0, 1920, 1080}, true},
      {"short", "Game", 0, {0, 0, 1920, 1000}, false},
      {"desktop", "WorkerW", 0, {0, 0, 1920, 1080}, false},
      {"shell", "Windows.UI.Core.CoreWindow", 0, {0, 0, 1920, 1080}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const p::Window w = sim_.add_window(
        {.class_name = c.window_class, .pid = 20, .style = c.style, .rect = c.rect});
    EXPECT_EQ(is_fullscreen_window(w), c.fullscreen);
    sim_.set_foreground(w);
    EXPECT_EQ(fullscreen_foreground_record().has_value(), c.fullscreen);
    sim_.remove_window(w);
  }
  EXPECT_FALSE(is_fullscreen_window(p::Window{}));
  EXPECT_FALSE(foreground_record().has_value());  // the foreground window is gone
}

TEST(ExeMatchesPath, SeparatorsMeanTheWholePath) {
  struct Case {
    std::string exe;
    std::string path;
    bool match;
  };
  const Case cases[] = {
      {"C:/Tools/App.EXE", "c:\\tools\\app.exe", true},
      {"app.exe", "C:\\Tools\\App.exe", true},
      {"tools\\app.exe", "C:\\Tools\\App.exe", false},
      {"app", "C:\\Tools\\App.exe", false},
      {"app.exe", "C:/Tools/App.exe", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exe + " vs " + c.path);
    EXPECT_EQ(exe_matches_path(c.exe, c.path), c.match);
  }
}

TEST_F(Targets, PickerListsEachProgramOnceWithItsTopWindow) {
  sim_.add_window({.class_name = "AppWnd", .title = "Back", .pid = 20});
  sim_.add_window({.class_name = "AppWnd", .title = "Front", .pid = 20});
  sim_.add_window(
      {.class_name = "Tool", .title = "Palette", .pid = 20, .ex_style = p::kWsExToolWindow});
  sim_.add_window({.class_name = "AppWnd", .title = "   ", .pid = 21});
  sim_.add_window({.class_name = "Sys", .title = "Protected", .pid = 4});
  sim_.add_window({.class_name = "Own", .title = "Ours", .pid = 4242});
  EXPECT_THAT(list_program_windows(), ElementsAre(Field(&ProgramWindow::title, "Front")));
}

TEST_F(Targets, ClosingAProgramSkipsUntitledAndOwnedWindows) {
  const p::Window main = sim_.add_window({.class_name = "AppWnd", .title = "Main", .pid = 20});
  sim_.add_window({.class_name = "Aux", .title = "", .pid = 20});
  sim_.add_window({.class_name = "Dlg", .title = "Dialog", .pid = 20, .owner = main});
  EXPECT_EQ(close_windows_by_name("APP.EXE"), 1u);
  const auto posts = sim_.logs().posts;
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, main);
  EXPECT_EQ(posts[0].message, p::kWmClose);
}

TEST_F(Targets, ProcessesByNameAndProgramWindowSearch) {
  EXPECT_THAT(process_ids_by_name("EXPLORER.EXE"), ElementsAre(900u));
  EXPECT_EQ(image_path_by_name("csrss.exe"), std::nullopt);  // protected
  EXPECT_EQ(image_path_by_name("app.exe"), "C:\\Tools\\App.exe");
  EXPECT_EQ(own_exe_name(), "tracewhirl.exe");
  const p::Window app = sim_.add_window({.class_name = "AppWnd", .title = "App", .pid = 20});
  const auto list = list_titled_windows();
  EXPECT_EQ(find_program_window(list, "C:/tools/app.exe"), app);
  EXPECT_EQ(find_program_window(list, "explorer.exe"), std::nullopt);  // only shell windows
  EXPECT_EQ(find_window_by_pattern({}, {}), std::nullopt);
  EXPECT_EQ(find_window_by_pattern([](std::string_view c) { return c == "AppWnd"; }, {}), app);
  EXPECT_EQ(monitor_rects().size(), 1u);
  EXPECT_EQ(monitor_rects()[0], (zones::Rect{0, 0, 1920, 1080}));
}

TEST(FileDescription, TrimsTheStoredTextAndTakesNothingForEmpty) {
  p::sim::Desktop sim;
  sim.set_file_info("C:\\Tools\\App.exe", std::string(" \u3000Tool Box\t\0\0", 15));
  sim.set_file_info("C:\\Tools\\Blank.exe", std::string(" \0", 2));
  EXPECT_EQ(file_description("C:\\Tools\\App.exe"), "Tool Box");
  EXPECT_EQ(file_description("C:\\Tools\\Blank.exe"), std::nullopt);
  EXPECT_EQ(file_description("C:\\Tools\\Other.exe"), std::nullopt);
}

}  // namespace
}  // namespace tw::win
