#include "win/watchdog/watchdog.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/log/engine_log.h"
#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "win/activity/activity.h"

namespace tw::win {
namespace {

using namespace std::chrono_literals;
using platform::kWmApp;
using tw::testing::IsOk;

constexpr std::uint32_t kRunJob = kWmApp + 1;
constexpr std::uint32_t kQuit = kWmApp + 2;

// A stand-in engine thread: a control window and its message loop; a posted
// kRunJob runs `job` on it.
class EngineThread {
 public:
  explicit EngineThread(std::function<void()> job) : job_(std::move(job)) {
    std::promise<platform::Window> made;
    auto window = made.get_future();
    thread_ = std::thread([this, &made] {
      auto w = platform::create_window({.class_name = "TracewhirlTray",
                                        .proc = [this](platform::Window self, std::uint32_t m,
                                                       platform::WParam wp, platform::LParam lp) {
                                          if (m == kRunJob) job_();
                                          if (m == kQuit) platform::post_quit_message(0);
                                          return platform::default_window_proc(self, m, wp, lp);
                                        }});
      made.set_value(w.value_or(platform::Window{}));
      platform::Message msg;
      while (platform::get_message(msg)) platform::dispatch_message(msg);
    });
    window_ = window.get();
  }
  ~EngineThread() {
    (void)platform::post_message(window_, kQuit, 0, 0);
    thread_.join();
  }
  platform::Window window() const { return window_; }

 private:
  std::function<void()> job_;
  std::thread thread_;
  platform::Window window_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    out.push_back(text.substr(start, nl - start));
  }
  return out;
}

TEST(StallWatchdog, NamesTheBlockedPhaseRepeatsEveryTenSecondsAndReportsRecovery) {
  struct Case {
    Phase phase;
    std::uint32_t detail;
    std::chrono::milliseconds block;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Phase::kWindowUnderCursor,
       0,
       25s,
       {"[tracewhirl] 引擎线程无响应超过 2s，正在：window under cursor (0x0)",
        "[tracewhirl] 引擎线程仍无响应（12s），正在：window under cursor (0x0)",
        "[tracewhirl] 引擎线程仍无响应（22s），正在：window under cursor (0x0)",
        "[tracewhirl] 引擎线程恢复响应（卡了 25.0s）"}},
      {Phase::kMouseHook,
       platform::kWmMouseMove,
       3200ms,
       {"[tracewhirl] 引擎线程无响应超过 2s，正在：mouse hook (0x200)",
        "[tracewhirl] 引擎线程恢复响应（卡了 3.0s）"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(phase_name(static_cast<std::uint8_t>(c.phase)));
    platform::sim::Desktop sim;
    EngineThread engine([&] {
      ActivityScope scope(c.phase, c.detail);
      platform::desktop_clock().sleep_for(c.block);
    });
    tw::testing::LogCapture cap;
    start_stall_watchdog(engine.window());
    ASSERT_THAT(sim.wait_blocked(2), IsOk());
    // The block starts between two pings, so no ping meets its end.
    ASSERT_THAT(sim.advance(500), IsOk());
    ASSERT_THAT(platform::post_message(engine.window(), kRunJob, 0, 0), IsOk());
    ASSERT_THAT(sim.advance(static_cast<std::uint32_t>(c.block.count()) + 3000), IsOk());
    // Pings that succeed log nothing; a cleared window ends the thread
    // within a second, silently.
    clear_stall_watchdog();
    ASSERT_THAT(sim.advance(1000), IsOk());
    join_stall_watchdog();
    EXPECT_THAT(lines_of(cap.take()), ::testing::ElementsAreArray(c.lines));
  }
}

TEST(CrashHandlers, ThreadFailureLineNamesThreadMessageAndPlace) {
  EXPECT_EQ(thread_failure_line({"boom", "src/win/a.cpp", 12, "fx"}),
            "线程异常 panic（线程 fx）：boom，位置 src/win/a.cpp:12");
  // Only the process's main thread runs this test body unnamed.
  EXPECT_EQ(thread_failure_line({"non-string payload", "?", 0, ""}),
            "线程异常 panic（线程 main）：non-string payload，位置 ?:0");
}

// The lines the engine log gained since `start` bytes.
std::vector<std::string> log_lines_after(std::size_t start) {
  return lines_of(tw::testing::read_bytes(engine_log_path()).substr(start));
}

std::size_t log_size() {
  std::filesystem::create_directories(engine_log_path().parent_path());
  const std::string text = tw::testing::read_bytes(engine_log_path());
  return text == "<missing>" ? 0 : text.size();
}

TEST(CrashHandlers, ThreadFailuresReachTheLogFileDirectly) {
  const std::size_t start = log_size();
  install_crash_handlers();
  tw::testing::LogCapture cap;
  std::uint32_t line = 0;
  auto failing = spawn_named_thread("tracewhirl-engine", [&] {
    Error e(ErrorCode::kIo, "disk gone");
    line = e.where().line();
    throw ThreadEndingError(std::move(e));
  });
  ASSERT_THAT(failing, IsOk());
  failing->join();
  auto odd = spawn_named_thread("fx", [] { throw 42; });
  ASSERT_THAT(odd, IsOk());
  odd->join();
  const std::string out = cap.take();

  const auto file = log_lines_after(start);
  ASSERT_EQ(file.size(), 2u);
  // Each line carries a time stamp and a space before the text.
  EXPECT_THAT(file[0], ::testing::EndsWith(fmt::format(
                           " 线程异常 panic（线程 tracewhirl-engine）：disk gone，位置 {}:{}",
                           __FILE__, line)));
  EXPECT_THAT(file[1],
              ::testing::EndsWith(" 线程异常 panic（线程 fx）：non-string payload，位置 ?:0"));
  // The thread's own report still follows.
  EXPECT_THAT(out, ::testing::HasSubstr("线程 fx 因异常结束: non-string payload"));
}

TEST(CrashHandlersDeathTest, TerminateWritesItsLineBeforeTheProcessEnds) {
  const std::size_t start = log_size();
  EXPECT_DEATH(
      {
        install_crash_handlers();
        try {
          throw std::runtime_error("late");
        } catch (...) {
          std::terminate();
        }
      },
      "");
  const auto file = log_lines_after(start);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_THAT(file[0], ::testing::EndsWith(" 程序终止 panic（线程 main）：late，位置 ?:0"));
}

}  // namespace
}  // namespace tw::win
