#include "engine/stats/stats_thread.h"

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/stats/stats.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using tw::testing::read_bytes;
using tw::testing::TempDir;
using tw::testing::write_bytes;

UsageEvent use(std::string binding, std::uint8_t hour = 10) {
  return UsageEvent{"2025-01-01", std::move(binding), "n", "global",
                    std::nullopt, std::nullopt,       hour};
}

// Plays events at set times on a virtual clock, then closes; waits move the
// clock instead of waiting.
class ScriptedSource final : public UsageSource {
 public:
  struct Entry {
    milliseconds at;
    UsageEvent event;
  };
  ScriptedSource(VirtualClock& clock, std::vector<Entry> entries, milliseconds closed_at)
      : clock_(clock),
        start_(clock.steady_now()),
        entries_(entries.begin(), entries.end()),
        closed_at_(closed_at) {}

  StatsReceived receive() override { return receive_until(Clock::SteadyTime::max()); }
  StatsReceived receive_until(Clock::SteadyTime deadline) override {
    if (!entries_.empty() && start_ + entries_.front().at <= deadline) {
      move_to(start_ + entries_.front().at);
      UsageEvent event = std::move(entries_.front().event);
      entries_.pop_front();
      return event;
    }
    if (start_ + closed_at_ <= deadline) {
      move_to(start_ + closed_at_);
      return StatsClosed{};
    }
    move_to(deadline);
    return StatsTimeout{};
  }

 private:
  void move_to(Clock::SteadyTime t) { clock_.advance(t - clock_.steady_now()); }
  VirtualClock& clock_;
  Clock::SteadyTime start_;
  std::deque<Entry> entries_;
  milliseconds closed_at_;
};

// The POSIX file system, noting the virtual time of every save attempt
// (each begins by creating the folder).
class TimedFs final : public files::FileSystem {
 public:
  TimedFs(VirtualClock& clock, Clock::SteadyTime start) : clock_(clock), start_(start) {}
  std::vector<milliseconds> saves;

  Result<files::FileStatus> status(const std::filesystem::path& p) override {
    return inner().status(p);
  }
  Result<std::string> read_file(const std::filesystem::path& p) override {
    return inner().read_file(p);
  }
  Result<void> create_directories(const std::filesystem::path& p) override {
    saves.push_back(std::chrono::duration_cast<milliseconds>(clock_.steady_now() - start_));
    return inner().create_directories(p);
  }
  Result<std::unique_ptr<files::WritableFile>> create(const std::filesystem::path& p,
                                                      files::CreateMode mode) override {
    return inner().create(p, mode);
  }
  Result<void> rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return inner().rename(a, b);
  }
  Result<void> rename_new(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return inner().rename_new(a, b);
  }
  Result<void> link(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return inner().link(a, b);
  }
  Result<void> remove(const std::filesystem::path& p) override { return inner().remove(p); }
  Result<void> sync_directory(const std::filesystem::path& p) override {
    return inner().sync_directory(p);
  }
  Result<std::unique_ptr<files::FileLock>> try_lock(const std::filesystem::path& p) override {
    return inner().try_lock(p);
  }

 private:
  static files::FileSystem& inner() { return files::system_file_system(); }
  VirtualClock& clock_;
  Clock::SteadyTime start_;
};

struct LoopRig {
  TempDir dir;
  VirtualClock clock;
  TimedFs fs{clock, clock.steady_now()};

  void run(std::vector<ScriptedSource::Entry> entries, milliseconds closed_at,
           const std::filesystem::path& path) {
    ScriptedSource source(clock, std::move(entries), closed_at);
    run_stats_loop(source, path, StatsIo{&fs, &clock});
  }
  stats::Stats saved(const std::filesystem::path& path) const {
    auto parsed = stats::parse_stats(read_bytes(path));
    EXPECT_TRUE(parsed.has_value()) << read_bytes(path);
    return parsed.value_or(stats::Stats{});
  }
};

TEST(StatsLoop, SavesABurstOnceThreeSecondsAfterItsFirstUse) {
  LoopRig rig;
  std::vector<ScriptedSource::Entry> burst;
  for (int i = 0; i < 10; ++i) burst.push_back({milliseconds(500 + 100 * i), use("b1")});
  burst.push_back({seconds(10), use("b2")});
  rig.run(std::move(burst), seconds(60), rig.dir / "stats.json");
  // The second burst is saved 3 s after its use; closing then has nothing left.
  EXPECT_THAT(rig.fs.saves, ::testing::ElementsAre(milliseconds(3500), milliseconds(13000)));
  const stats::Stats stats = rig.saved(rig.dir / "stats.json");
  EXPECT_EQ(stats.days.at("2025-01-01").bindings, (stats::Counts{{"b1", 10}, {"b2", 1}}));
}

TEST(StatsLoop, SavesAPendingBatchWhenTheSendersGo) {
  LoopRig rig;
  rig.run({{seconds(1), use("b1")}}, milliseconds(1500), rig.dir / "stats.json");
  EXPECT_THAT(rig.fs.saves, ::testing::ElementsAre(milliseconds(1500)));
  EXPECT_EQ(rig.saved(rig.dir / "stats.json").days.at("2025-01-01").bindings.at("b1"), 1u);
}

TEST(StatsLoop, RetriesAFailedSaveEveryThirtyThreeSecondsWhileIdle) {
  LoopRig rig;
  write_bytes(rig.dir / "file", "x");
  tw::testing::LogCapture cap;
  rig.run({{seconds(0), use("b1")}, {seconds(40), use("b1")}}, seconds(100),
          rig.dir / "file" / "stats.json");
  const std::string out = cap.take();
  // 3 s: fails; 33 s quiet: fails at 36; the use at 40 opens a window: 43;
  // then 76; closing at 100 tries once more.
  EXPECT_THAT(rig.fs.saves, ::testing::ElementsAre(seconds(3), seconds(36), seconds(43),
                                                   seconds(76), seconds(100)));
  EXPECT_THAT(out, ::testing::HasSubstr("写入使用统计失败（稍后重试）: 创建目录"));
}

TEST(StatsLoop, SetsABadFileAsideBeforeTheFirstSave) {
  LoopRig rig;
  write_bytes(rig.dir / "stats.json", "{\"days\":{}} trailing");
  rig.run({{seconds(1), use("b1")}}, seconds(10), rig.dir / "stats.json");
  // Virtual time starts at 2025-01-01 00:00:00 UTC; the save is at 4 s.
  EXPECT_EQ(read_bytes(rig.dir / "stats.broken-20250101-000004.json"), "{\"days\":{}} trailing");
  EXPECT_EQ(rig.saved(rig.dir / "stats.json").days.at("2025-01-01").bindings.at("b1"), 1u);
}

TEST(StatsLoop, KeepsCountsReadFromTheFile) {
  LoopRig rig;
  write_bytes(rig.dir / "stats.json",
              R"({"days":{"2025-01-01":{"bindings":{"b1":4},"apps":{},"hours":[]}},)"
              R"("bindings":{}})");
  rig.run({{seconds(1), use("b1")}}, seconds(10), rig.dir / "stats.json");
  EXPECT_EQ(rig.saved(rig.dir / "stats.json").days.at("2025-01-01").bindings.at("b1"), 5u);
  EXPECT_EQ(tw::testing::list_names(rig.dir.path()), "stats.json stats.json.lock");
}

TEST(StatsThread, StopSavesThePendingBatchAndDropsLaterUses) {
  TempDir dir;
  std::optional<StatsSender> sender = start_stats_thread(dir / "stats.json");
  ASSERT_TRUE(sender.has_value());
  sender->send(use("b1"));
  EXPECT_TRUE(stop_stats(seconds(60)));
  sender->send(use("b2"));  // after the stop: dropped, never blocks
  auto parsed = stats::parse_stats(read_bytes(dir / "stats.json"));
  ASSERT_TRUE(parsed.has_value()) << read_bytes(dir / "stats.json");
  EXPECT_EQ(parsed->days.at("2025-01-01").bindings, (stats::Counts{{"b1", 1}}));
}

TEST(StatsThread, GivesNoSenderWhenTheThreadCannotStart) {
  TempDir dir;
  fail_thread_spawns_for_testing(true);
  const auto sender = start_stats_thread(dir / "stats.json");
  fail_thread_spawns_for_testing(false);
  EXPECT_FALSE(sender.has_value());
  EXPECT_TRUE(stop_stats(milliseconds(0)));
}

}  // namespace
}  // namespace tw::engine
