/*
 * Checks window operations, system sleep, the start of a snip session and the parsing of a gesture
 * box. The window and sleep cases act on a simulated desktop and then read its logs, so they see
 * the request made as well as its effect. Sleep is also judged by what it leaves behind: the
 * shutdown privilege as it was and no open token. The snip cases share one flag that outlives each
 * test, so they must leave it cleared.
 */
#include "win/actions/system_ops.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "platform/power/power.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tw::testing::ErrText;
using tw::testing::IsOk;

constexpr std::string_view kShutdown = "SeShutdownPrivilege";

p::Window other_window(p::sim::Desktop& sim) {
  return sim.add_window({.class_name = "Notepad", .pid = 77, .tid = 7, .rect = {10, 20, 410, 320}});
}

TEST(WindowOp, ToggleMaximizeRestoresOnlyAMaximisedWindow) {
  struct Case {
    std::uint32_t show_state;
    bool placement_fails;
    std::uint32_t want;
  };
  // Only a window reported as maximised is restored; a minimised one is maximised, not brought
  // back to normal size. When the placement cannot be read, the command is a restore: the last
  // case is a normal window and still gets kSwRestore.
  const Case cases[] = {
      {p::kSwShowMaximized, false, p::kSwRestore},
      {p::kSwShowNormal, false, p::kSwShowMaximized},
      {p::kSwShowMinimized, false, p::kSwShowMaximized},
      {p::kSwShowNormal, true, p::kSwRestore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show_state);
    p::sim::Desktop sim;
    const p::Window w = other_window(sim);
    sim.set_show_state(w, c.show_state);
    if (c.placement_fails) {
      sim.fail_next(p::sim::Api::kWindowPlacement, Error(ErrorCode::kIo, "denied"));
    }
    window_op(w, config::WindowOpKind::kToggleMaximize);
    const auto shows = sim.logs().shows;
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].window, w);
    EXPECT_EQ(shows[0].command, c.want);
  }
}

TEST(WindowOp, MinimiseShowsAndClosePostsWithoutWaiting) {
  p::sim::Desktop sim;
  const p::Window w = other_window(sim);
  window_op(w, config::WindowOpKind::kMinimize);
  ASSERT_EQ(sim.logs().shows.size(), 1u);
  EXPECT_EQ(sim.logs().shows[0].command, p::kSwMinimize);
  EXPECT_TRUE(p::is_iconic(w));

  window_op(w, config::WindowOpKind::kClose);
  const auto posts = sim.logs().posts;
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].window, w);
  EXPECT_EQ(posts[0].message, p::kWmClose);
  EXPECT_EQ(posts[0].wparam, 0u);
  EXPECT_EQ(posts[0].lparam, 0);
  EXPECT_TRUE(p::is_window(w));  // the window decides for itself
}

TEST(WindowOp, ToggleTopmostTwiceReturnsToTheNormalBandInPlace) {
  p::sim::Desktop sim;
  const p::Window w = other_window(sim);
  const p::Window before = p::foreground_window();
  window_op(w, config::WindowOpKind::kToggleTopmost);
  EXPECT_NE(p::window_ex_style(w).value_or(0) & p::kWsExTopmost, 0u);
  window_op(w, config::WindowOpKind::kToggleTopmost);
  EXPECT_EQ(p::window_ex_style(w).value_or(0) & p::kWsExTopmost, 0u);

  const auto moves = sim.logs().window_positions;
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].insert_after, p::kHwndTopmost);
  EXPECT_EQ(moves[1].insert_after, p::kHwndNoTopmost);
  // The flags go with the two checks after the loop: the rectangle stays at 10, 20, 410, 320 and
  // the foreground window does not change, so only the band is altered.
  for (const auto& m : moves) EXPECT_EQ(m.flags, 0x13u);
  EXPECT_EQ(p::window_rect(w), (p::RectI{10, 20, 410, 320}));
  EXPECT_EQ(p::foreground_window(), before);
}

TEST(SystemSleep, EnablesThePrivilegeForTheRequestAndPutsItBack) {
  p::sim::Desktop sim;
  EXPECT_THAT(system_sleep(), IsOk());
  const auto suspends = sim.logs().suspends;
  ASSERT_EQ(suspends.size(), 1u);
  EXPECT_FALSE(suspends[0].hibernate);
  EXPECT_FALSE(suspends[0].force);
  EXPECT_FALSE(suspends[0].wake_events_disabled);
  EXPECT_FALSE(sim.privilege_enabled(std::string(kShutdown)));
  EXPECT_EQ(sim.open_tokens(), 0u);
}

TEST(SystemSleep, AnAlreadyEnabledPrivilegeStaysEnabled) {
  p::sim::Desktop sim;
  // The two booleans say whether the account holds the privilege and whether it is enabled. The
  // clean-up must restore the earlier state, not simply switch the privilege off.
  sim.set_privilege(std::string(kShutdown), true, true);
  EXPECT_THAT(system_sleep(), IsOk());
  EXPECT_EQ(sim.logs().suspends.size(), 1u);
  EXPECT_TRUE(sim.privilege_enabled(std::string(kShutdown)));
  EXPECT_EQ(sim.open_tokens(), 0u);
}

TEST(SystemSleep, EachFailingStepNamesItselfAndLeavesTheTokenAsItWas) {
  struct Case {
    std::optional<p::sim::Api> failing;
    bool held;
    std::string want;
  };
  // The first case fails no call: the account lacks the privilege, which gets its own message. In
  // the last one the privilege has already been enabled when the suspend request fails, so it
  // checks that the error path switches it off again.
  const Case cases[] = {
      {std::nullopt, false, "The current account does not have shutdown privilege"},
      {p::sim::Api::kOpenProcessToken, true, "Open power action token: boom"},
      {p::sim::Api::kLookupPrivilegeValue, true, "Find shutdown privilege: boom"},
      {p::sim::Api::kAdjustTokenPrivileges, true, "Enable shutdown privilege: boom"},
      {p::sim::Api::kSetSuspendState, true, "Request system sleep: boom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    p::sim::Desktop sim;
    sim.set_privilege(std::string(kShutdown), c.held, false);
    if (c.failing) sim.fail_next(*c.failing, Error(ErrorCode::kIo, "boom"));
    EXPECT_THAT(system_sleep(), ErrText(c.want));
    EXPECT_THAT(sim.logs().suspends, IsEmpty());
    EXPECT_FALSE(sim.privilege_enabled(std::string(kShutdown)));
    EXPECT_EQ(sim.open_tokens(), 0u);
  }
}

TEST(StartSnipSession, ARunningSessionDropsTheRequestQuietly) {
  p::sim::Desktop sim;
  // Setting the flag by hand stands for a session under way. The dropped request must leave it
  // set, since it belongs to that session.
  snip_session_flag().store(true);
  tw::testing::LogCapture cap;
  EXPECT_THAT(start_snip_session({}), IsOk());
  EXPECT_THAT(cap.take(), IsEmpty());
  EXPECT_TRUE(snip_session_flag().load());
  // The flag is shared with later tests, which would have their requests dropped if it stayed set.
  snip_session_flag().store(false);
}

TEST(StartSnipSession, AThreadThatCannotStartClearsTheFlag) {
  p::sim::Desktop sim;
  fail_thread_spawns_for_testing(true);
  const auto started = start_snip_session({.mode = 1});
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(started, ErrText(HasSubstr("Start screenshot thread: ")));
  EXPECT_FALSE(snip_session_flag().load());
}

TEST(GestureBox, CornersInAnyOrderWithBothEdgesIncluded) {
  struct Case {
    const char* left;
    const char* top;
    const char* right;
    const char* bottom;
    std::optional<snip::Rect> want;
  };
  // Both edges count, so a side is the difference plus one: 110 and 10 give 101, 50 and 20 give
  // 31, and equal corners make a 1 by 1 box. A leading plus is accepted; trailing letters, empty
  // text and values beyond 32 bits are not. The last case would be 4294967296 wide.
  const Case cases[] = {
      {"110", "50", "10", "20", snip::Rect{10, 20, 101, 31}},
      {"+5", "5", "5", "5", snip::Rect{5, 5, 1, 1}},
      {"5a", "5", "5", "5", std::nullopt},
      {"", "5", "5", "5", std::nullopt},
      {"2147483648", "5", "5", "5", std::nullopt},
      // A width past the 32-bit range cannot be a box.
      {"-2147483648", "0", "2147483647", "0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    const vars::Variables vars{{"TW_GESTURE_LEFT", c.left},
                               {"TW_GESTURE_TOP", c.top},
                               {"TW_GESTURE_RIGHT", c.right},
                               {"TW_GESTURE_BOTTOM", c.bottom}};
    EXPECT_EQ(gesture_box(vars), c.want);
  }
  // Missing corners give no box, rather than counting as 0.
  EXPECT_EQ(gesture_box({{"TW_GESTURE_LEFT", "1"}, {"TW_GESTURE_TOP", "1"}}), std::nullopt);
}

}  // namespace
}  // namespace tw::win
