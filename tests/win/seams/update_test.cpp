#include "win/seams/update.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "support/child_process.h"
#include "support/expected_matchers.h"

namespace tw::win {
namespace {

using tw::testing::IsOk;
namespace p = platform;

// Above any id the system hands out: a process only the desktop's table has.
constexpr std::uint32_t kSimulatedOnly = 4'194'305;

TEST(WaitForProcessesExit, IdsOfNoProcessHaveEndedAlready) {
  p::sim::Desktop sim;
  const std::array<std::uint32_t, 3> ids = {0, kSimulatedOnly, 4'000'000'000};
  EXPECT_TRUE(wait_for_processes_exit(ids, p::desktop_clock()));
}

TEST(WaitForProcessesExit, WaitsForTheProcessToEndWithinTenSeconds) {
  struct Case {
    std::uint32_t end_after_ms;  // 0: never ends
    bool ended;
  };
  for (const Case c : {Case{9'900, true}, Case{0, false}}) {
    SCOPED_TRACE(c.end_after_ms);
    p::sim::Desktop sim;
    sim.add_process(kSimulatedOnly,
                    {.image_path = "C:\\Program Files\\Tracewhirl\\tracewhirl.exe"});
    const std::array<std::uint32_t, 2> ids = {kSimulatedOnly, 0};
    std::optional<bool> result;
    std::thread waiter([&] { result = wait_for_processes_exit(ids, p::desktop_clock()); });
    ASSERT_THAT(sim.wait_blocked(1), IsOk());
    if (c.end_after_ms != 0) {
      ASSERT_THAT(sim.advance(c.end_after_ms), IsOk());
      sim.remove_process(kSimulatedOnly);
    }
    ASSERT_THAT(sim.advance(10'000), IsOk());
    waiter.join();
    EXPECT_EQ(result, c.ended);
  }
}

// A process of the system the desktop does not model (the old instance a
// restart waits for) runs until it has ended, reaped or not.
TEST(WaitForProcessesExit, ARealProcessOutsideTheTableIsWaitedFor) {
  for (const bool ends : {true, false}) {
    SCOPED_TRACE(ends);
    tw::testing::Child old_instance([] { return std::string(); });
    p::sim::Desktop sim;
    const std::array<std::uint32_t, 1> ids = {static_cast<std::uint32_t>(old_instance.pid())};
    std::optional<bool> result;
    std::thread waiter([&] { result = wait_for_processes_exit(ids, p::desktop_clock()); });
    ASSERT_THAT(sim.wait_blocked(1), IsOk());
    ASSERT_THAT(sim.advance(5'000), IsOk());
    if (ends) {
      old_instance.go();
      // Ended, not yet reaped: a zombie is no running process.
      siginfo_t info{};
      ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(old_instance.pid()), &info, WEXITED | WNOWAIT),
                0);
    }
    ASSERT_THAT(sim.advance(5'000), IsOk());
    waiter.join();
    EXPECT_EQ(result, ends);
    if (!ends) old_instance.go();
    EXPECT_EQ(old_instance.report(), "");
  }
}

}  // namespace
}  // namespace tw::win
