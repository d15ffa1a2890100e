#include "win/preset_layout/preset_layout.h"

#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/monitor/monitor.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tw::testing::ErrText;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

constexpr p::RectI kLeftScreen{0, 0, 1920, 1080};
constexpr p::RectI kRightScreen{1920, 0, 3840, 1080};

// A desktop whose clock is the system's, so the placement checks' short
// waits pass on their own; nothing here depends on how long they take.
struct LayoutDesk {
  LayoutDesk() { EXPECT_THAT(sim.follow_real_time(), IsOk()); }
  p::Monitor monitor(p::RectI rect) {
    p::RectI work = rect;
    work.bottom -= 40;
    return sim.add_monitor({.rect = rect, .work = work});
  }
  p::Window window(p::RectI rect, std::string cls = "Notepad") {
    return sim.add_window({.class_name = std::move(cls), .title = "t", .pid = 77, .rect = rect});
  }
  std::size_t moves() const { return sim.logs().window_positions.size(); }
  p::sim::Desktop sim;
};

TEST(Layout, SnapsPutTheVisibleFrameOnTheRoundedHalvesOfTheWorkArea) {
  LayoutDesk d;
  (void)d.sim.add_monitor({.rect = {0, 0, 1921, 1080}, .work = p::RectI{0, 0, 1921, 1040}});
  const p::Window w = d.window({100, 100, 600, 500});
  d.sim.set_frame_margins(w, p::RectI{7, 0, 7, 7});
  ASSERT_THAT(run_layout(LayoutOp::kSnapLeft, w), IsOk());
  EXPECT_EQ(p::window_rect(w), (p::RectI{-7, 0, 968, 1047}));
  EXPECT_EQ(d.moves(), 1u);
  // Already in place: nothing moves.
  ASSERT_THAT(run_layout(LayoutOp::kSnapLeft, w), IsOk());
  EXPECT_EQ(d.moves(), 1u);
  ASSERT_THAT(run_layout(LayoutOp::kSnapRight, w), IsOk());
  EXPECT_EQ(p::extended_frame_bounds(w), (p::RectI{961, 0, 1921, 1040}));
  // The thread's DPI context is switched for each placement and put back.
  EXPECT_THAT(d.sim.logs().dpi_contexts, ElementsAre(-4, -1, -4, -1, -4, -1));
}

TEST(Layout, AWindowThatKeepsItsMinimumSizeIsReportedAfterTwoMoves) {
  LayoutDesk d;
  (void)d.monitor(kLeftScreen);
  const p::Window w = d.window({100, 100, 600, 500});
  d.sim.set_min_size(w, 1000, 0);
  EXPECT_THAT(run_layout(LayoutOp::kSnapLeft, w),
              ErrText("Target window rejected layout (minimum size or frame restrictions)"));
  EXPECT_EQ(d.moves(), 2u);
}

TEST(Layout, AMaximisedWindowIsRestoredAndSnappedOnTheMonitorItWasMaximisedOn) {
  LayoutDesk d;
  (void)d.monitor(kLeftScreen);
  (void)d.monitor(kRightScreen);
  const p::Window w = d.window({100, 100, 600, 500});
  d.sim.set_show_state(w, p::kSwShowMaximized);
  // Maximised over on the right while its normal place is on the left.
  ASSERT_THAT(p::set_window_pos(w, {}, 1920, 0, 1920, 1040, p::kSwpNoActivate), IsOk());
  ASSERT_THAT(run_layout(LayoutOp::kSnapLeft, w), IsOk());
  EXPECT_EQ(p::window_placement(w)->show_cmd, p::kSwShowNormal);
  EXPECT_EQ(p::window_rect(w), (p::RectI{1920, 0, 2880, 1040}));
}

TEST(Layout, UnreadableFrameBoundsMeanNoInvisibleBorders) {
  LayoutDesk d;
  const p::Window w = d.window({10, 20, 110, 220});
  d.sim.set_frame_margins(w, std::nullopt);
  const auto frame = measure_window_frame(w);
  ASSERT_THAT(frame, IsOk());
  EXPECT_EQ(frame->visible, (geometry::LayoutRect{10, 20, 100, 200}));
  EXPECT_EQ(frame->margins.left + frame->margins.top + frame->margins.right + frame->margins.bottom,
            0);
}

TEST(Layout, ShellWindowsAreSkippedWithoutADpiSwitch) {
  LayoutDesk d;
  (void)d.monitor(kLeftScreen);
  for (const auto* cls :
       {"Progman", "WorkerW", "Shell_TrayWnd", "SHELLDLL_DefView", "Shell_SecondaryTrayWnd"}) {
    SCOPED_TRACE(cls);
    const p::Window w = d.window({0, 0, 100, 100}, cls);
    tw::testing::LogCapture cap;
    EXPECT_THAT(run_layout(LayoutOp::kSnapLeft, w), IsOk());
    EXPECT_THAT(cap.take(), HasSubstr("跳过桌面或外壳窗口的布局动作"));
  }
  EXPECT_THAT(d.sim.logs().dpi_contexts, IsEmpty());
  EXPECT_EQ(d.moves(), 0u);
}

TEST(Layout, TheNextMonitorKeepsAMaximisedWindowMaximised) {
  LayoutDesk d;
  (void)d.monitor(kLeftScreen);
  const p::Window w = d.window({100, 100, 600, 500});
  d.sim.set_show_state(w, p::kSwShowMaximized);
  // One monitor: nowhere to go, and the window stays as it was.
  ASSERT_THAT(run_layout(LayoutOp::kNextMonitor, w), IsOk());
  EXPECT_EQ(p::window_placement(w)->show_cmd, p::kSwShowMaximized);

  const p::Monitor right = d.monitor(kRightScreen);
  ASSERT_THAT(run_layout(LayoutOp::kNextMonitor, w), IsOk());
  EXPECT_EQ(p::window_placement(w)->show_cmd, p::kSwShowMaximized);
  EXPECT_EQ(p::monitor_from_window(w), right);
  ASSERT_THAT(run_layout(LayoutOp::kRestore, w), IsOk());
  // The normal place moved in proportion: (100, 100) on the left is
  // (2020, 100) on the right.
  EXPECT_EQ(p::window_rect(w), (p::RectI{2020, 100, 2520, 500}));

  d.sim.fail_next(p::sim::Api::kEnumMonitors, Error(ErrorCode::kIo, "no displays"));
  EXPECT_THAT(run_layout(LayoutOp::kPrevMonitor, w), ErrText("Enumerate monitors: no displays"));
}

TEST(Layout, CentringAWindowLargerThanTheWorkAreaFitsItToTheArea) {
  LayoutDesk d;
  (void)d.monitor(kLeftScreen);
  const p::Window w = d.window({-50, -50, 2500, 1500});
  ASSERT_THAT(run_layout(LayoutOp::kCenter, w), IsOk());
  EXPECT_EQ(p::window_rect(w), (p::RectI{0, 0, 1920, 1040}));
}

TEST(Layout, WindowsThatCannotBeUsedSayWhy) {
  LayoutDesk d;
  (void)d.monitor(kLeftScreen);
  const p::Window gone = d.window({0, 0, 100, 100});
  d.sim.remove_window(gone);
  EXPECT_THAT(run_layout(LayoutOp::kSnapLeft, gone),
              ErrText("Gesture target window is no longer valid"));
  const p::Window stuck = d.window({0, 0, 100, 100});
  d.sim.set_show_state(stuck, p::kSwShowMinimized);
  d.sim.set_cannot_restore(stuck, true);
  EXPECT_THAT(run_layout(LayoutOp::kRestore, stuck),
              ErrText("Target window could not be restored"));
  d.sim.fail_next(p::sim::Api::kSetDpiContext, Error(ErrorCode::kIo, "refused"));
  EXPECT_THAT(run_layout(LayoutOp::kCenter, stuck), ErrText(HasSubstr("Set layout DPI context: ")));
}

TEST(Layout, PixelRectsRoundEdgesAndRefuseWhatTheSystemCannotTake) {
  EXPECT_THAT(to_pixel_rect({0.5, -0.5, 960, 10.2}), IsOkAnd(PixelRect{1, -1, 960, 11}));
  const double big = 3e9;
  EXPECT_THAT(to_pixel_rect({big, 0, 10, 10}),
              ErrText("Window layout exceeds system coordinate range"));
  EXPECT_THAT(to_pixel_rect({0, 0, std::numeric_limits<double>::quiet_NaN(), 10}),
              ErrText("Window layout exceeds system coordinate range"));
  EXPECT_THAT(to_pixel_rect({0.6, 0, 0.2, 10}), ErrText("Invalid layout width"));
  EXPECT_THAT(to_pixel_rect({0, 0.6, 10, 0.2}), ErrText("Invalid layout height"));
}

}  // namespace
}  // namespace tw::win
