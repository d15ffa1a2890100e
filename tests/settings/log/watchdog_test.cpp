/*
 * Drives the settings watchdog with virtual time and a simulated event loop, then compares the
 * lines it reports. Each round posts a task through the given function; while the loop is blocked
 * the tasks wait, no beat arrives, and the watchdog reports the stall with whatever CurrentCommand
 * describes. Once the queued tasks have run, the next round reports the recovery.
 */
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "settings/log/settings_log.h"

namespace tw::settings {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// An event loop that is stuck in one command from `block_at` for
// `block_for`: heartbeat tasks queue up meanwhile and run when it returns.
// The watchdog's rounds come every 500 ms of virtual time.
struct StuckLoop {
  VirtualClock clock;
  CurrentCommand command{clock};
  Heartbeat heartbeat{clock};
  std::vector<std::string> lines;
  // Declared after the parts it uses: members are initialised in order, and it takes heartbeat and
  // command, while its callback writes to lines.
  SettingsWatchdog watchdog{heartbeat, command,
                            [this](std::string_view line) { lines.emplace_back(line); }};
  std::deque<std::function<void()>> queued;
  bool blocked = false;

  std::vector<std::string> run(std::chrono::milliseconds block_at,
                               std::chrono::milliseconds block_for, const char* name,
                               std::chrono::milliseconds total) {
    heartbeat.beat();
    const auto post = [this](std::function<void()> task) {
      if (blocked) {
        queued.push_back(std::move(task));
      } else {
        task();
      }
      return true;
    };
    // Blocking and release are matched by equality, so block_at and its sum with block_for must be
    // multiples of kWatchdogPeriod, or they never happen.
    for (auto t = kWatchdogPeriod; t <= total; t += kWatchdogPeriod) {
      clock.advance(kWatchdogPeriod);
      if (t == block_at + block_for) {
        blocked = false;
        command.clear();
        for (auto& task : queued) task();
        queued.clear();
      }
      EXPECT_TRUE(watchdog.round(post));
      // After the round, so the beat at block_at still gets through and the stall counts from
      // there: blocked at 1000 ms, first report at 3000 ms, release at 6000 ms, hence 5.0s.
      if (t == block_at) {
        blocked = true;
        if (name != nullptr) command.set(name);
      }
    }
    return lines;
  }
};

TEST(SettingsWatchdog, AFiveSecondCommandOpensAndClosesOneStall) {
  StuckLoop loop;
  const auto lines = loop.run(1000ms, 5000ms, "save_config", 8000ms);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "设置窗口无响应超过 2s，正在：命令 save_config（已执行 2.0s）");
  EXPECT_EQ(lines[1], "设置窗口恢复响应（卡了 5.0s）");
}

TEST(SettingsWatchdog, ALongStallIsReportedAgainEveryTenSeconds) {
  StuckLoop loop;
  // With the block at 1000 ms the reports fall at 3000, 13000 and 23000 ms, and the recovery at
  // 26000 ms.
  const auto lines = loop.run(1000ms, 25000ms, nullptr, 28000ms);
  EXPECT_THAT(lines, ElementsAre("设置窗口无响应超过 2s，正在：没有在执行命令（界面或系统调用）",
                                 "设置窗口仍无响应（12s），正在：没有在执行命令（界面或系统调用）",
                                 "设置窗口仍无响应（22s），正在：没有在执行命令（界面或系统调用）",
                                 "设置窗口恢复响应（卡了 25.0s）"));
}

TEST(SettingsWatchdog, EndsWhenTheLoopTakesNoMoreTasks) {
  StuckLoop loop;
  // A post that returns false means the loop is gone; round passes that on and reports nothing.
  EXPECT_FALSE(loop.watchdog.round([](std::function<void()>) { return false; }));
  EXPECT_TRUE(loop.lines.empty());
}

TEST(CurrentCommand, DescribesTheRunningCommandUntilClearedOrPoisoned) {
  VirtualClock clock;
  CurrentCommand command(clock);
  EXPECT_EQ(command.describe(), kNoCommandText);
  command.set("export_diagnostics");
  clock.advance(1340ms);
  EXPECT_EQ(command.describe(), "命令 export_diagnostics（已执行 1.3s）");
  command.clear();
  EXPECT_EQ(command.describe(), kNoCommandText);
  command.set("init_state");
  command.poison_for_testing();
  EXPECT_EQ(command.describe(), kNoCommandText);
}

}  // namespace
}  // namespace tw::settings
