#include "win/engine/engine_thread.h"

#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/config/store/default_config.h"
#include "core/os/log/engine_log.h"
#include "core/os/log/log.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/stats/stats_thread.h"
#include "platform/message/message.h"
#include "platform/named_object/named_mutex.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"
#include "win/tray/control_window.h"
#include "win/watchdog/watchdog.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using tw::testing::IsOk;
namespace p = platform;

// A desktop with one 1920 × 1080 monitor, as the engine needs for its overlay.
struct EngineDesktop {
  p::sim::Desktop sim;
  EngineDesktop() {
    sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
    i18n::set_active_language(i18n::Language::kEnUs);
  }
};

// Lets a cleared stall watchdog reach its next check, and waits for it: once
// it is asleep (a watchdog just started may not be yet), a second is enough.
void finish_watchdog(p::sim::Desktop& sim) {
  EXPECT_THAT(sim.wait_blocked(1), IsOk());
  EXPECT_THAT(sim.advance(1000), IsOk());
  join_stall_watchdog();
}

// Runs engine_thread_main on its own thread, as "tracewhirl-engine" does.
class EngineThread {
 public:
  EngineThread(p::sim::Desktop& sim, config::Config config,
               std::optional<std::filesystem::path> path)
      : sim_(sim), thread_([this, config = std::move(config), path = std::move(path)]() mutable {
          outcome_ = engine_thread_main(std::move(config), std::move(path));
        }) {}
  ~EngineThread() {
    if (thread_.joinable()) (void)join();
  }
  // The engine thread's outcome, once it and the stall watchdog it started
  // (which ends at its next check) are gone.
  Result<void> join(bool watchdog_started = true) {
    thread_.join();
    if (watchdog_started) finish_watchdog(sim_);
    return outcome_;
  }

 private:
  p::sim::Desktop& sim_;
  Result<void> outcome_;
  std::thread thread_;
};

// The engine thread in its message loop and the watchdog in its sleep.
constexpr std::size_t kRunningEngineWaiters = 2;

p::Window find_control_window() {
  for (const p::Window w : p::top_level_windows()) {
    if (p::class_name(w) == kControlWindowClass) return w;
  }
  return {};
}

// Waits for the engine to reach its message loop, then posts it the quit.
void quit_engine(p::sim::Desktop& sim) {
  ASSERT_THAT(sim.wait_blocked(kRunningEngineWaiters), IsOk());
  const p::Window control = find_control_window();
  ASSERT_TRUE(control);
  ASSERT_THAT(p::post_message(control, p::kWmQuit, 0, 0), IsOk());
}

// What the engine log gained since it was made.
class LogTail {
 public:
  LogTail() : start_(tw::testing::read_bytes(engine_log_path()).size()) {}
  std::string text() const { return tw::testing::read_bytes(engine_log_path()).substr(start_); }

 private:
  std::size_t start_;
};

TEST(EngineThread, StartsHooksRunsTheLoopAndStopsInOrder) {
  EngineDesktop desk;
  const tw::testing::TempDir dir;
  const LogTail log_tail;
  EngineThread engine(desk.sim, store::default_config(), dir / "config.json");
  ASSERT_THAT(desk.sim.wait_blocked(kRunningEngineWaiters), IsOk());
  // The hooks reach the engine: the default gesture button is swallowed.
  EXPECT_FALSE(desk.sim.mouse_button(p::sim::Button::kRight, true));
  quit_engine(desk.sim);
  EXPECT_THAT(engine.join(), IsOk());
  EXPECT_TRUE(desk.sim.mouse_button(p::sim::Button::kLeft, true));  // hooks are gone

  const std::string log = log_tail.text();
  const auto started = log.find("Tracewhirl 0.4.8 启动（pid 4242）");
  const auto ready = log.find("引擎已启动：钩子/托盘/热键就绪（托盘菜单或 Ctrl+C 退出）");
  const auto ended = log.find("引擎退出");
  ASSERT_NE(started, std::string::npos) << log;
  ASSERT_NE(ready, std::string::npos) << log;
  ASSERT_NE(ended, std::string::npos) << log;
  EXPECT_LT(started, ready);
  EXPECT_LT(ready, ended);
}

// Ctrl+C or a termination request: the tray's Quit ends the message loop,
// whether the engine runs already or is still starting.
TEST(EngineThread, AStopRequestEndsTheEngineAsQuitDoes) {
  for (const bool while_starting : {true, false}) {
    SCOPED_TRACE(while_starting);
    EngineDesktop desk;
    if (while_starting) request_engine_stop();
    EngineThread engine(desk.sim, store::default_config(), std::nullopt);
    if (!while_starting) {
      ASSERT_THAT(desk.sim.wait_blocked(kRunningEngineWaiters), IsOk());
      request_engine_stop();
    }
    EXPECT_THAT(engine.join(), IsOk());
  }
}

TEST(EngineThread, HookFailureEndsTheStartWithItsTextAndStopsTheLog) {
  EngineDesktop desk;
  desk.sim.fail_next(p::sim::Api::kSetHook, Error(ErrorCode::kIo, "access denied"));
  const LogTail log_tail;
  EngineThread engine(desk.sim, store::default_config(), std::nullopt);
  const Result<void> outcome = engine.join();
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error().text(), "Failed to install the mouse hook: access denied");
  // The log was stopped on the way out: nothing logged later is kept.
  log_line("after the failed start");
  stop_log();  // drains what a still running writer would hold
  EXPECT_THAT(log_tail.text(), Not(HasSubstr("after the failed start")));
  EXPECT_THAT(log_tail.text(), Not(HasSubstr("引擎已启动")));
}

TEST(EngineThread, OtherStartFailuresEndTheThreadWithTheirText) {
  struct Case {
    p::sim::Api api;
    std::uint32_t skip;
    bool watchdog_started;
    std::string text;
  };
  const Case cases[] = {
      // The overlay's window is the first one the engine makes.
      {p::sim::Api::kCreateWindow, 0, false,
       "Failed to initialize the overlay (DIB/window creation)"},
      {p::sim::Api::kSetHook, 1, true, "Failed to install the keyboard hook: access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EngineDesktop desk;
    desk.sim.fail_next(c.api, Error(ErrorCode::kIo, "access denied"), c.skip);
    EngineThread engine(desk.sim, store::default_config(), std::nullopt);
    const Result<void> outcome = engine.join(c.watchdog_started);
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().text(), c.text);
  }
}

TEST(EngineThread, UnreadableConfigQueuesOneNoticeAndRunsOn) {
  EngineDesktop desk;
  const tw::testing::TempDir dir;
  tw::testing::write_bytes(dir / "config.json", "\xff\xfe{");
  (void)notice_queue().take_newest();
  EngineThread engine(desk.sim, store::default_config(), dir / "config.json");
  quit_engine(desk.sim);
  EXPECT_THAT(engine.join(), IsOk());
  const std::optional<Notice> notice = notice_queue().take_newest();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text,
            "The config file could not be read and was left untouched. Built-in defaults are in "
            "use. Open Settings to review and recover.");
  EXPECT_EQ(notice->seconds, 8u);
  EXPECT_EQ(tw::testing::read_bytes(dir / "config.json"), "\xff\xfe{");
}

TEST(EngineThread, UpdateNoticesFollowTheSettingOnlyWithAConfigPath) {
  EngineDesktop desk;
  const tw::testing::TempDir dir;
  struct Run {
    std::optional<std::filesystem::path> path;
    bool update_notify;
    bool expected;
  };
  // Without a path the flag keeps what it was.
  const Run runs[] = {
      {dir / "config.json", false, false},
      {std::nullopt, true, false},
      {dir / "config.json", true, true},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.path ? run.path->string() : "no path");
    config::Config config = store::default_config();
    config.settings.update_notify = run.update_notify;
    EngineThread engine(desk.sim, std::move(config), run.path);
    quit_engine(desk.sim);
    EXPECT_THAT(engine.join(), IsOk());
    EXPECT_EQ(update_notify_enabled(), run.expected);
    // A missing file is not an unreadable one: no notice.
    EXPECT_FALSE(notice_queue().take_newest().has_value());
  }
}

// start_engine_thread on the main thread of a test: the simulation keeps
// the single-instance lock file in a private folder.
struct MainThreadDesktop : EngineDesktop {
  tw::testing::TempDir folder;
  MainThreadDesktop() { sim.set_simulation_folder(folder.path()); }
};

TEST(StartEngineThread, RunsTheEngineAndSavesStatisticsBeforeReturning) {
  struct Case {
    bool mutex_fails;
    bool running_after;
  };
  // A mutex that cannot be made does not stop the engine.
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.mutex_fails);
    MainThreadDesktop desk;
    const tw::testing::TempDir dir;
    if (c.mutex_fails) desk.sim.fail_next_code(p::sim::Api::kCreateNamedObject, 5);
    std::optional<Result<void>> outcome;
    std::thread main_thread(
        [&] { outcome = start_engine_thread(store::default_config(), dir / "config.json"); });
    quit_engine(desk.sim);
    main_thread.join();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_THAT(*outcome, IsOk());
    // The statistics thread of the engine has ended already.
    EXPECT_TRUE(engine::stop_stats(std::chrono::milliseconds(0)));
    EXPECT_EQ(engine_running(), c.running_after);
    finish_watchdog(desk.sim);
  }
}

TEST(StartEngineThread, AnotherInstanceOrNoThreadEndsTheStartAtOnce) {
  MainThreadDesktop desk;
  {
    auto other = p::create_named_mutex(kSingleInstanceMutex);
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(engine_running());
    const Result<void> outcome = start_engine_thread(store::default_config(), std::nullopt);
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().text(), "Another Tracewhirl instance is already running");
  }
  EXPECT_FALSE(engine_running());
  fail_thread_spawns_for_testing(true);
  const Result<void> outcome = start_engine_thread(store::default_config(), std::nullopt);
  fail_thread_spawns_for_testing(false);
  ASSERT_FALSE(outcome.has_value());
  EXPECT_THAT(outcome.error().text(), HasSubstr("cannot start thread tracewhirl-engine"));
  // The mutex stays taken for the life of the process.
  EXPECT_TRUE(engine_running());
}

}  // namespace
}  // namespace tw::win
