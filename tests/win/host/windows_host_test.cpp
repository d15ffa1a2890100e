#include "win/host/windows_host.h"

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "platform/sim/desktop.h"
#include "support/injected_log.h"
#include "support/log_capture.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

using config::MouseButton;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace p = platform;

constexpr auto kWorkerWait = std::chrono::seconds(30);

using testing::sent;

class WindowsHostTest : public ::testing::Test {
 protected:
  void TearDown() override { ASSERT_TRUE(wait_detached_idle(kWorkerWait)); }

  p::sim::Desktop sim_;
  std::unique_ptr<engine::Host> host_ = make_windows_host();
};

TEST_F(WindowsHostTest, HintAnchorSitsAtFourFifthsOfTheWorkArea) {
  sim_.add_monitor({.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}});
  sim_.add_monitor({.rect = {1920, -200, 3000, 900}, .work = p::RectI{1920, -100, 3001, 900}});
  EXPECT_EQ(host_->hint_anchor(500, 500), (engine::ScreenPoint{960, 832}));
  // Nearest monitor for a point off every monitor; a negative top is kept.
  EXPECT_EQ(host_->hint_anchor(9000, 50), (engine::ScreenPoint{2460, -100 + 800}));
}

TEST(WindowsHost, HintAnchorWithoutAMonitorIsAboveThePoint) {
  p::sim::Desktop sim;
  auto host = make_windows_host();
  EXPECT_EQ(host->hint_anchor(10, 20), (engine::ScreenPoint{10, -20}));
  EXPECT_EQ(host->hint_anchor(0, INT32_MIN + 5), (engine::ScreenPoint{0, INT32_MIN}));
}

TEST_F(WindowsHostTest, SettingsWindowsAreOtherProcessesOfTheSettingsOrThisProgram) {
  struct Case {
    std::string name;
    std::uint32_t pid;
    std::optional<std::string> path;
    bool settings;
  };
  const Case cases[] = {
      {"settings program in capitals", 77, "D:\\Tools\\TRACEWHIRL-SETTINGS.EXE", true},
      {"another instance, forward slashes", 78, "C:/Other/TracewhirL.exe", true},
      {"this process", 4242, "C:\\Program Files\\Tracewhirl\\tracewhirl-settings.exe", false},
      {"no program path", 79, std::nullopt, false},
      {"another program", 80, "C:\\Apps\\tracewhirl-settings.exe.bak", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        host_->is_settings_window(
            {.window_class = "Chrome_WidgetWin_1", .program_path = c.path, .process_id = c.pid}),
        c.settings);
  }
}

TEST_F(WindowsHostTest, OwnAndShellWindowsAreNoPlaceToStart) {
  EXPECT_TRUE(host_->is_own_or_shell_window(
      {.window_class = "Editor", .program_path = std::nullopt, .process_id = 4242}));
  EXPECT_TRUE(host_->is_own_or_shell_window(
      {.window_class = "Shell_TrayWnd", .program_path = std::nullopt, .process_id = 900}));
  EXPECT_FALSE(host_->is_own_or_shell_window(
      {.window_class = "Editor", .program_path = std::nullopt, .process_id = 900}));
}

TEST_F(WindowsHostTest, MonitorAtPointPicksTheContainingElsePrimaryWorkArea) {
  sim_.add_monitor({.rect = {-1280, 0, 0, 1024}, .dpi = 480});
  sim_.add_monitor({.rect = {0, 0, 1920, 1080},
                    .work = p::RectI{0, 0, 1920, 1040},
                    .dpi = 144,
                    .primary = true});
  sim_.add_monitor({.rect = {1920, 0, 2560, 480}, .dpi = 72});
  struct Case {
    std::string name;
    p::PointI at;
    engine::MonitorArea area;
  };
  const Case cases[] = {
      {"left monitor, scale clamped to 4", {-1, 0}, {{-1280, 0, 1280, 1024}, 4.0}},
      {"primary, scale 1.5", {1919, 1039}, {{0, 0, 1920, 1040}, 1.5}},
      {"right monitor, scale at least 1", {1920, 0}, {{1920, 0, 640, 480}, 1.0}},
      {"off every monitor", {5000, -5000}, {{0, 0, 1920, 1040}, 1.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host_->monitor_at_point(c.at.x, c.at.y), c.area);
  }
}

TEST(WindowsHost, MonitorAtPointWithoutMonitorsIsAStandardScreen) {
  p::sim::Desktop sim;
  EXPECT_EQ(make_windows_host()->monitor_at_point(3, 4),
            (engine::MonitorArea{{0, 0, 800, 600}, 1.0}));
}

TEST_F(WindowsHostTest, ReplaySendsTheButtonsDownAndOnlyForAClickItsUp) {
  host_->replay_button(MouseButton::kX1, engine::ButtonReplay::kPress);
  ASSERT_TRUE(wait_detached_idle(kWorkerWait));
  EXPECT_THAT(sent(sim_), ElementsAre("MOUSE(80,1)"));  // XDOWN, XBUTTON1

  sim_.clear_logs();
  host_->replay_button(MouseButton::kX2, engine::ButtonReplay::kClick);
  ASSERT_TRUE(wait_detached_idle(kWorkerWait));
  EXPECT_THAT(sent(sim_), ElementsAre("MOUSE(80,2)", "MOUSE(100,2)"));

  sim_.clear_logs();
  host_->replay_button(MouseButton::kLeft, engine::ButtonReplay::kClick);
  ASSERT_TRUE(wait_detached_idle(kWorkerWait));
  EXPECT_THAT(sent(sim_), ElementsAre("MOUSE(2,0)", "MOUSE(4,0)"));
}

TEST_F(WindowsHostTest, ReleasingWithoutAnActionOnlyReleasesTheButton) {
  host_->run_action_releasing_button(std::nullopt, std::nullopt, {}, 10, 20, MouseButton::kRight);
  ASSERT_TRUE(wait_detached_idle(kWorkerWait));
  EXPECT_THAT(sent(sim_), ElementsAre("RIGHTUP"));  // RIGHTUP
}

TEST_F(WindowsHostTest, ReleaseModifiersReleasesWhatIsHeldInTableOrder) {
  sim_.set_key(0xA5, true);  // right Alt only
  EXPECT_THAT(host_->release_modifiers(), ElementsAre(0xA5));
  EXPECT_THAT(sent(sim_), ElementsAre("E8↓", "E8↑", "A5↑"));

  sim_.clear_logs();
  sim_.set_key(0xA1, true);
  sim_.set_key(0x5C, true);
  sim_.set_key(0xA2, true);
  EXPECT_THAT(host_->release_modifiers(), ElementsAre(0xA2, 0xA1, 0x5C));
  EXPECT_THAT(host_->release_modifiers(), IsEmpty());
}

TEST_F(WindowsHostTest, PressedModifiersAreCtrlShiftAltInThatOrder) {
  EXPECT_THAT(host_->pressed_modifiers(), IsEmpty());
  sim_.set_key(0x12, true);
  sim_.set_key(0x11, true);
  sim_.set_key(0x5B, true);
  EXPECT_THAT(host_->pressed_modifiers(), ElementsAre(0x11, 0x12));
}

// A worker that cannot start costs its replay or action, not the engine.
TEST_F(WindowsHostTest, AWorkerThatCannotStartIsLoggedAndDropped) {
  fail_thread_spawns_for_testing(true);
  tw::testing::LogCapture cap;  // the process log is not started: lines go here
  host_->replay_button(MouseButton::kRight, engine::ButtonReplay::kClick);
  host_->run_action_releasing_button(std::nullopt, std::nullopt, {}, 0, 0, MouseButton::kRight);
  const std::string out = cap.take();
  fail_thread_spawns_for_testing(false);

  EXPECT_THAT(out, HasSubstr("failed to spawn thread: replay_button"));
  EXPECT_THAT(out, HasSubstr("failed to spawn thread: run_action_releasing_button"));
  EXPECT_THAT(sent(sim_), IsEmpty());

  host_->replay_button(MouseButton::kRight,
                       engine::ButtonReplay::kPress);  // the next one starts again
  ASSERT_TRUE(wait_detached_idle(kWorkerWait));
  EXPECT_THAT(sent(sim_), ElementsAre("RIGHTDOWN"));
}

TEST_F(WindowsHostTest, QueriesReadTheDesktop) {
  sim_.set_cursor({12, -34});
  sim_.set_ui_languages({"de-DE", "en-US"});
  const p::Window w = sim_.add_window({.class_name = "Editor", .title = "Notes — 草稿", .pid = 20});
  EXPECT_EQ(host_->cursor_pos(), (engine::ScreenPoint{12, -34}));
  EXPECT_THAT(host_->ui_languages(), ElementsAre("de-DE", "en-US"));
  EXPECT_EQ(host_->window_title(w.id), "Notes — 草稿");
  EXPECT_EQ(host_->window_title(0xDEAD), "");
  EXPECT_TRUE(host_->local_time().has_value());
}

}  // namespace
}  // namespace tw::win
