#include "win/seams/update.h"

#include <array>
#include <atomic>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"

namespace tw::win {
namespace {

using tw::testing::IsOk;
namespace p = platform;

TEST(WaitForProcessesExit, IdsOfNoProcessHaveEndedAlready) {
  p::sim::Desktop sim;
  const std::array<std::uint32_t, 2> ids = {0, 9};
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
    sim.add_process(7, {.image_path = "C:\\Program Files\\Tracewhirl\\tracewhirl.exe"});
    const std::array<std::uint32_t, 2> ids = {7, 0};
    std::optional<bool> result;
    std::thread waiter([&] { result = wait_for_processes_exit(ids, p::desktop_clock()); });
    ASSERT_THAT(sim.wait_blocked(1), IsOk());
    if (c.end_after_ms != 0) {
      ASSERT_THAT(sim.advance(c.end_after_ms), IsOk());
      sim.remove_process(7);
    }
    ASSERT_THAT(sim.advance(10'000), IsOk());
    waiter.join();
    EXPECT_EQ(result, c.ended);
  }
}

}  // namespace
}  // namespace tw::win
