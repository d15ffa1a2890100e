#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "win/actions/executor.h"
#include "win/hooks/hooks.h"
#include "win/toast/toast.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using tw::testing::IsOk;
namespace p = platform;

constexpr std::string_view kReinstalled = "已重新安装";
constexpr std::string_view kFailed = "重新安装失败";

// The engine thread's view of the health check: hooks installed at tick
// 1000, then input the hooks never see.
class HookHealth : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_.set_tick(1000);
    begin_hook_thread(p::desktop_clock());
    ASSERT_THAT(install_hooks(), IsOk());
  }
  void TearDown() override {
    remove_hooks();
    stop_toast_keepers();
  }

  // Input the system records but the hooks miss.
  void unseen_input() {
    sim_.set_switches({.drop_hooks = true});
    (void)sim_.key(0x41, true);
    sim_.set_switches({});
  }
  // Moves time on, runs one check and returns what it logged.
  std::string check_after(std::uint32_t ms) {
    EXPECT_THAT(sim_.advance(ms), IsOk());
    tw::testing::LogCapture cap;
    check_hook_health();
    return cap.take();
  }

  p::sim::Desktop sim_;
};

TEST_F(HookHealth, ReinstallsOneSecondAfterTheGapOnceThirtySecondsPassed) {
  EXPECT_THAT(sim_.advance(31000), IsOk());
  unseen_input();
  EXPECT_EQ(check_after(0), "");  // the gap is first seen here
  EXPECT_EQ(check_after(999), "");
  const std::string out = check_after(1);
  EXPECT_THAT(out, HasSubstr("钩子疑似被系统摘除（32000ms 未收到输入），已重新安装"));
  EXPECT_TRUE(hooks_installed());
  EXPECT_EQ(last_hook_event_tick(), 33000u);
  // Caught up: nothing more to do.
  EXPECT_EQ(check_after(5000), "");
}

// Under load the system records each move a little before the hooks get it:
// hooks that keep getting input are behind, not gone, however long that lasts.
TEST_F(HookHealth, HooksThatKeepSeeingInputAreNeverReinstalled) {
  EXPECT_THAT(sim_.advance(31000), IsOk());
  for (int i = 0; i < 5; ++i) {
    (void)sim_.key(0x41, true);
    (void)sim_.key(0x41, false);
    EXPECT_THAT(sim_.advance(1), IsOk());
    unseen_input();
    EXPECT_EQ(check_after(1000), "") << i;
  }
  // Once they miss everything for a second, they are gone.
  EXPECT_THAT(check_after(1000), HasSubstr(kReinstalled));
}

TEST_F(HookHealth, NeverWithinThirtySecondsOfAGoodInstall) {
  EXPECT_THAT(sim_.advance(10000), IsOk());
  unseen_input();
  EXPECT_EQ(check_after(0), "");
  EXPECT_EQ(check_after(1000), "");  // the gap is old enough, the install not
  EXPECT_EQ(check_after(18999), "");
  EXPECT_THAT(check_after(1), HasSubstr(kReinstalled));
}

TEST_F(HookHealth, AFailedAttemptWaitsThirtySecondsForTheNext) {
  EXPECT_THAT(sim_.advance(31000), IsOk());
  unseen_input();
  EXPECT_EQ(check_after(0), "");
  sim_.fail_next(p::sim::Api::kSetHook, Error(ErrorCode::kIo, "denied"));
  EXPECT_THAT(check_after(1000), HasSubstr("钩子疑似被系统摘除，重新安装失败："));
  EXPECT_FALSE(hooks_installed());
  EXPECT_EQ(check_after(0), "");  // the gap is seen again
  EXPECT_EQ(check_after(29999), "");
  EXPECT_THAT(check_after(1), HasSubstr(kReinstalled));
}

TEST_F(HookHealth, AnElevatedForegroundProgramStopsEveryAttempt) {
  sim_.add_process(300, {.image_path = "C:\\Admin\\tool.exe", .elevated = true});
  sim_.set_foreground(sim_.add_window({.class_name = "Tool", .pid = 300}));
  EXPECT_THAT(sim_.advance(31000), IsOk());
  unseen_input();
  reset_elevated_notice_for_testing();
  std::string all;
  for (int i = 0; i < 5; ++i) {
    const std::string out = check_after(1000);
    EXPECT_THAT(out, Not(HasSubstr(kReinstalled)));
    EXPECT_THAT(out, Not(HasSubstr(kFailed)));
    all += out;
  }
  // The user is told once per run, by one toast; the executor shares the flag.
  const std::string warned = "前台/目标进程 300 以管理员身份运行，已提示";
  EXPECT_THAT(all, HasSubstr(warned));
  EXPECT_EQ(all.find(warned), all.rfind(warned));
  std::size_t shown = 0;
  for (const auto& toast : sim_.logs().toasts) shown += toast.event == p::sim::ToastEvent::kShown;
  EXPECT_EQ(shown, 1u);
}

TEST_F(HookHealth, ElevatedOurselvesAnElevatedForegroundIsNoObstacle) {
  sim_.own_process(4242, "C:\\Program Files\\Tracewhirl\\tracewhirl.exe", true);
  sim_.add_process(300, {.image_path = "C:\\Admin\\tool.exe", .elevated = true});
  sim_.set_foreground(sim_.add_window({.class_name = "Tool", .pid = 300}));
  EXPECT_THAT(sim_.advance(31000), IsOk());
  unseen_input();
  EXPECT_EQ(check_after(0), "");
  EXPECT_THAT(check_after(1000), HasSubstr(kReinstalled));
}

TEST(ProcessElevation, AnswersNotDeterminedWhenTheTokenCannotBeRead) {
  p::sim::Desktop sim;
  sim.add_process(10, {.image_path = "C:\\a.exe", .elevated = true});
  sim.add_process(11, {.image_path = "C:\\b.exe"});
  sim.add_process(12, {.image_path = "C:\\c.exe", .protected_ = true});
  EXPECT_EQ(process_elevation(10), 1);
  EXPECT_EQ(process_elevation(11), 0);
  EXPECT_EQ(process_elevation(12), 2);
  EXPECT_EQ(process_elevation(13), 2);
}

}  // namespace
}  // namespace tw::win
