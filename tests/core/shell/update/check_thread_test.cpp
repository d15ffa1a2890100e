#include "core/shell/update/check_thread.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/update/state_file.h"
#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::update {
namespace {

using namespace std::chrono_literals;
using ::tw::testing::ErrText;
using ::tw::testing::FailingFileSystem;
using ::tw::testing::FileOp;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

// A virtual clock whose waits end only when the test releases them, so each
// park of the update thread is a point where the test looks at the state.
class SteppedClock final : public Clock {
 public:
  struct Stop {};

  SteadyTime steady_now() override { return clock_.steady_now(); }
  UtcTime utc_now() override { return clock_.utc_now(); }
  LocalTime local_now() override { return clock_.local_now(); }
  void sleep_for(std::chrono::nanoseconds duration) override { clock_.sleep_for(duration); }
  void wait_until(SteadyTime deadline) override {
    std::unique_lock lock(mutex_);
    const int wait = ++waits_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return stopping_ || released_ >= wait; });
    if (stopping_) throw Stop{};
    clock_.wait_until(deadline);
  }

  // Waits until `n` waits have begun in all; false after 20 s of real time.
  bool until_wait(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return waits_ >= n; });
  }
  // Ends the current wait at its deadline.
  void release() {
    {
      std::lock_guard lock(mutex_);
      ++released_;
    }
    changed_.notify_all();
  }
  // Makes the current and every later wait throw Stop.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
  }

 private:
  VirtualClock clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waits_ = 0;
  int released_ = 0;
  bool stopping_ = false;
};

class UpdateThreadTest : public ::testing::Test {
 protected:
  ~UpdateThreadTest() override {
    if (!thread_.joinable()) return;
    clock_.stop();
    thread_.join();
  }

  void start(bool enabled) {
    monitor_.set_enabled(enabled);
    UpdateThreadDeps deps;
    deps.monitor = &monitor_;
    deps.fs = &fs_;
    deps.clock = &clock_;
    deps.running_version = "0.4.8";
    auto check = [this](UpdateMonitor& monitor, const std::filesystem::path& state_path) {
      std::lock_guard lock(mutex_);
      EXPECT_EQ(&monitor, &monitor_);
      EXPECT_EQ(state_path, dir_ / "update-state.json");
      checks_.push_back(clock_.steady_now() - start_);
      if (wake_in_check_ && checks_.size() == 1) monitor.wake();
    };
    start_ = clock_.steady_now();
    thread_ = std::thread([this, check, deps] {
      try {
        update_check_thread(dir_ / "config.json", check, deps);
      } catch (const SteppedClock::Stop&) {
      }
    });
  }

  // Waits until the thread has parked `n` times in all, then returns the
  // time at which it parked.
  std::chrono::nanoseconds until_park(int n) {
    EXPECT_TRUE(clock_.until_wait(n)) << "the thread never parked " << n << " times";
    return clock_.steady_now() - start_;
  }
  // Ends the current park at its deadline.
  void release() { clock_.release(); }
  std::vector<std::chrono::nanoseconds> checks() {
    std::lock_guard lock(mutex_);
    return checks_;
  }
  void write_state(const UpdateState& state) {
    ASSERT_THAT(write_update_state(state, dir_ / "update-state.json"), IsOk());
  }

  TempDir dir_;
  UpdateMonitor monitor_;
  FailingFileSystem fs_;
  bool wake_in_check_ = false;  // the first check wakes the thread; set before start()

 private:
  SteppedClock clock_;
  Clock::SteadyTime start_;
  std::mutex mutex_;
  std::vector<std::chrono::nanoseconds> checks_;
  std::thread thread_;
};

TEST_F(UpdateThreadTest, FirstCheckAtTheFirstCycleAfter180Seconds) {
  start(/*enabled=*/true);
  for (int park = 1; park <= 3; ++park) {
    EXPECT_EQ(until_park(park), (park - 1) * 60s);
    EXPECT_TRUE(checks().empty()) << "checked before 180 s";
    release();
  }
  EXPECT_EQ(until_park(4), 180s);
  EXPECT_EQ(checks(), std::vector<std::chrono::nanoseconds>{180s});
  release();
  until_park(5);
  // Every later cycle calls the check too; it keeps its own daily gate.
  EXPECT_EQ(checks(), (std::vector<std::chrono::nanoseconds>{180s, 240s}));
}

TEST_F(UpdateThreadTest, DisabledNeverChecksButPublishesAtOnce) {
  write_state({.latest = "0.4.9"});
  start(/*enabled=*/false);
  until_park(1);
  EXPECT_EQ(monitor_.pending_version(), "0.4.9");
  for (int park = 1; park <= 5; ++park) {
    until_park(park);
    release();
  }
  until_park(6);
  EXPECT_TRUE(checks().empty());
}

TEST_F(UpdateThreadTest, PendingFollowsTheFileEveryCycle) {
  start(/*enabled=*/false);
  until_park(1);
  EXPECT_EQ(monitor_.pending_version(), std::nullopt);  // no file
  struct Step {
    UpdateState state;
    std::optional<std::string> want;
  };
  const Step steps[] = {
      {{.latest = "v0.5.0"}, "v0.5.0"},
      {{.latest = "v0.5.0", .ignored = "v0.5.0"}, std::nullopt},
      {{.latest = "0.4.8"}, std::nullopt},
      {{.latest = "0.4.10", .ignored = "0.4.9"}, "0.4.10"},
  };
  int park = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(update_state_to_json(s.state));
    write_state(s.state);
    release();
    until_park(++park);
    EXPECT_EQ(monitor_.pending_version(), s.want);
  }
  write_bytes(dir_ / "update-state.json", R"({"latest":"0.4.9"} x)");
  release();
  until_park(++park);
  EXPECT_EQ(monitor_.pending_version(), std::nullopt);
}

TEST_F(UpdateThreadTest, WakeDuringACheckEndsTheNextParkAtOnce) {
  wake_in_check_ = true;
  start(/*enabled=*/true);
  for (int park = 1; park <= 3; ++park) {
    until_park(park);
    release();
  }
  // The check at 180 s wakes the thread, so it cycles again at once and
  // checks a second time before it parks through the clock.
  EXPECT_EQ(until_park(4), 180s);
  EXPECT_EQ(checks(), (std::vector<std::chrono::nanoseconds>{180s, 180s}));
}

TEST_F(UpdateThreadTest, WakeThroughTheMonitorReachesTheParkedThread) {
  start(/*enabled=*/false);
  until_park(1);
  monitor_.wake();  // arrives while parked: kept for the next park
  release();
  // The next cycle's park returns at once, so a third cycle runs without
  // the test releasing a second park.
  until_park(2);
  EXPECT_EQ(fs_.calls(FileOp::kRead), 3);
}

TEST_F(UpdateThreadTest, PoisonedLockSkipsTheReadAndHidesTheValue) {
  write_state({.latest = "0.4.9"});
  start(/*enabled=*/false);
  until_park(1);
  ASSERT_EQ(monitor_.pending_version(), "0.4.9");
  monitor_.poison_pending_lock_for_testing();
  const int reads = fs_.calls(FileOp::kRead);
  write_state({.latest = "0.5.0"});
  release();
  until_park(2);
  EXPECT_EQ(fs_.calls(FileOp::kRead), reads);
  EXPECT_EQ(monitor_.pending_version(), std::nullopt);
}

TEST(StartUpdateMonitor, AnExceptionEndsTheThreadWithALogLineNotTheProcess) {
  // Static: the thread is detached and must not outlive what it uses.
  static TempDir dir;
  static UpdateMonitor monitor;
  static VirtualClock clock;
  static std::promise<std::thread::id> checked;
  auto check = [](UpdateMonitor&, const std::filesystem::path&) {
    checked.set_value(std::this_thread::get_id());
    throw std::runtime_error("release service broke");
  };
  tw::testing::LogCapture cap;  // the process log is not started here
  ASSERT_THAT(start_update_monitor(dir / "config.json", true, check,
                                   {.monitor = &monitor, .clock = &clock}),
              IsOk());
  EXPECT_TRUE(monitor.enabled());
  std::future<std::thread::id> ran = checked.get_future();
  ASSERT_EQ(ran.wait_for(20s), std::future_status::ready);
  // The entry logs before the thread's name leaves the registry.
  const std::thread::id id = ran.get();
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (thread_name(id) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(thread_name(id), std::nullopt);
  EXPECT_EQ(cap.take(), "[tracewhirl] 线程 tracewhirl-update 因异常结束: release service broke\n");
}

TEST(StartUpdateMonitor, AThreadThatCannotStartIsAnError) {
  UpdateMonitor monitor;
  fail_thread_spawns_for_testing(true);
  auto started =
      start_update_monitor("config.json", true, [](auto&, const auto&) {}, {.monitor = &monitor});
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(started, ErrText(::testing::HasSubstr("tracewhirl-update")));
  EXPECT_THAT(started, HasCode(ErrorCode::kIo));
}

}  // namespace
}  // namespace tw::update
