// Kills a process in the middle of a save or a recovery, at many moments, and
// checks what it leaves in the folder. POSIX only: it forks.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/store.h"
#include "support/expected_matchers.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::store {
namespace {

using ::testing::StartsWith;
using ::tw::testing::IsOk;
using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;
using Clock = std::chrono::steady_clock;

// The loop counts from 0 to kKills inclusive, so the first child is killed at once and the last
// after the whole measured time.
constexpr int kKills = 150;
// States version 2, below the 4 that v4_config() needs, so saving over it calls for a backup. It
// has no password to seal, so that backup must equal it byte for byte.
constexpr const char* kOldFile = R"({"version": 2, "scopes": []})";
constexpr const char* kBroken = "{ broken";
constexpr std::uint64_t kRecoveryTime = 134432351980000000ULL;

StoreIo io_in(const TempDir& dir) {
  return {&files::system_file_system(), dir / "key" / "secret.key",
          std::chrono::milliseconds(2000)};
}

// The long press is what makes this content need version 4.
config::Config v4_config() {
  auto c = parse_config(R"({"scopes":[{"id":"s","name":"s","kind":"global","bindings":[
      {"name":"hold","pattern":[{"type":"press","key":"mouse:x1"},{"type":"long_press"}],
       "action":{"type":"key_sequence","keys":"a"}}]}]})");
  return c.value_or(config::Config{});
}

// Runs `body` in a child killed `after` its start (or ended by itself first).
void run_and_kill(const std::function<void()>& body, Clock::duration after) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child has to leave through _exit: returning would run the rest of the test a second time
    // and let its TempDir destructor remove the folder the parent is about to check.
    body();
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  const auto deadline = Clock::now() + after;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended, which also
  // reaps it.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The child was waited for after the kill, so nothing writes to the folder any more when the
      // caller looks at it.
      return;
    }
    // The polling step limits how exactly a kill moment is met.
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
}

// Kills `operation` at moments spread over the time one whole run takes, each
// time in a fresh folder made by `setup`, and hands the folder to `check`.
void kill_at_many_moments(const std::function<void(const TempDir&)>& setup,
                          const std::function<void(const TempDir&)>& operation,
                          const std::function<void(const TempDir&)>& check) {
  Clock::duration whole{};
  {
    TempDir dir;
    setup(dir);
    // The span covers a child killed at once plus a full run, so it is a little longer than one
    // operation. The full run is cut off after five seconds.
    const auto start = Clock::now();
    run_and_kill([&] { operation(dir); }, std::chrono::seconds(0));
    run_and_kill([&] { operation(dir); }, std::chrono::seconds(5));
    whole = Clock::now() - start;
  }
  for (int i = 0; i <= kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    TempDir dir;
    setup(dir);
    // Multiplies before dividing, because i / kKills alone would be 0 in integers. With a whole of
    // 3 ms, i = 50 kills after 1 ms.
    run_and_kill([&] { operation(dir); }, whole * i / kKills);
    check(dir);
    // Stops at the first bad moment, so the trace names the kill that caused it.
    if (::testing::Test::HasFailure()) return;
  }
}

// Returns contents, not names, so a partly written kept file shows up as wrong bytes.
std::vector<std::string> kept_files(const TempDir& dir) {
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("config.broken-")) kept.push_back(read_bytes(entry.path()));
  }
  return kept;
}

TEST(StoreCrash, AKilledVersionRaisingSaveLeavesNoBackupOrACompleteOne) {
  kill_at_many_moments(
      [](const TempDir& dir) { write_bytes(dir / "config.json", kOldFile); },
      [](const TempDir& dir) {
        (void)save_config_with_backup(dir / "config.json", v4_config(), io_in(dir));
      },
      [](const TempDir& dir) {
        const auto path = dir / "config.json";
        const auto backup = dir / "config.v2.bak.json";
        const std::string config = read_bytes(path);
        const std::string left = read_bytes(backup);
        // The backup comes before the new configuration: once config.json has changed, a complete
        // backup must exist. Before that it may be missing or complete, but never partial.
        if (config != kOldFile) {
          EXPECT_THAT(config, StartsWith("{\n  \"version\": 4,"));
          EXPECT_EQ(left, kOldFile);
        } else {
          EXPECT_THAT(left, ::testing::AnyOf("<missing>", kOldFile));
        }
        // The next save keeps or completes it.
        ASSERT_THAT(save_config_with_backup(path, v4_config(), io_in(dir)), IsOk());
        // Holds in both cases: if config.json was already at version 4, this save needs no backup
        // and must leave the earlier one alone.
        EXPECT_EQ(read_bytes(backup), kOldFile);
      });
}

TEST(StoreCrash, AKilledRecoveryLeavesAConfigAndTheBrokenBytesKept) {
  kill_at_many_moments([](const TempDir& dir) { write_bytes(dir / "config.json", kBroken); },
                       [](const TempDir& dir) {
                         (void)replace_unreadable_config(dir / "config.json", config::Config{},
                                                         kRecoveryTime, io_in(dir));
                       },
                       [](const TempDir& dir) {
                         const auto path = dir / "config.json";
                         const std::vector<std::string> kept = kept_files(dir);
                         // The broken bytes may exist under both names for a while, but
                         // config.json must never be absent: a missing file takes the other branch
                         // and fails to read there.
                         if (read_bytes(path) == kBroken) {
                           EXPECT_THAT(kept, ::testing::AnyOf(::testing::IsEmpty(),
                                                              ::testing::ElementsAre(kBroken)));
                         } else {
                           EXPECT_THAT(read_config(path, io_in(dir)), IsOk());
                           EXPECT_THAT(kept, ::testing::ElementsAre(kBroken));
                         }
                       });
}

}  // namespace
}  // namespace tw::store
