/*
 * Checks the process-wide labs flags, above all the state word that packs a phase with a
 * generation, and two monitor helpers that depend only on their arguments. bump_state() opens a
 * new generation, and set_phase() takes effect only if the word is still the one its caller read,
 * so a decision made for an old generation cannot land on a new one.
 */
#include "labs/runtime/flags.h"

#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "labs/runtime/monitor.h"

namespace tw::labs {
namespace {

// The flags outlive a test, so they are reset on both sides: nothing leaks in from an earlier test
// or out to a later one.
class LabsFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override { labs_flags().reset(); }
  void TearDown() override { labs_flags().reset(); }
};

TEST_F(LabsFlagsTest, BumpStartsTheNextGenerationUndecided) {
  LabsFlags& flags = labs_flags();
  flags.labs_state = make_state(LabsPhase::kActive, 7);
  const std::uint64_t next = flags.bump_state();
  EXPECT_EQ(state_phase(next), LabsPhase::kUndecided);
  EXPECT_EQ(state_generation(next), 8u);
  EXPECT_EQ(flags.labs_state.load(), next);
}

TEST_F(LabsFlagsTest, BumpsFromManyThreadsAllCount) {
  LabsFlags& flags = labs_flags();
  flags.labs_state = make_state(LabsPhase::kSecure, 3);
  constexpr int kThreads = 4;
  constexpr int kBumps = 1000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&flags] {
      for (int i = 0; i < kBumps; ++i) {
        flags.bump_state();
        // The result is ignored because losing the race is normal here. If a stale word were
        // written anyway, it would bring back an old generation and the final count would fall
        // short of 3 + 4 × 1000 = 4003.
        flags.set_phase(flags.labs_state.load(), LabsPhase::kActive);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(state_generation(flags.labs_state.load()), 3u + kThreads * kBumps);
}

TEST_F(LabsFlagsTest, APhaseSetAfterABumpIsRefused) {
  LabsFlags& flags = labs_flags();
  const std::uint64_t seen = flags.labs_state.load();
  flags.bump_state();
  EXPECT_FALSE(flags.set_phase(seen, LabsPhase::kActive));
  EXPECT_EQ(state_phase(flags.labs_state.load()), LabsPhase::kUndecided);
  // The same call succeeds with a freshly read word, and changes the phase without moving the
  // generation.
  EXPECT_TRUE(flags.set_phase(flags.labs_state.load(), LabsPhase::kBlocked));
  EXPECT_EQ(state_phase(flags.labs_state.load()), LabsPhase::kBlocked);
  EXPECT_EQ(state_generation(flags.labs_state.load()), 1u);
}

TEST_F(LabsFlagsTest, PauseTogglesAndResetClearsEverything) {
  LabsFlags& flags = labs_flags();
  EXPECT_TRUE(flags.toggle_paused());
  EXPECT_TRUE(flags.labs_paused);
  EXPECT_FALSE(flags.toggle_paused());
  flags.pet_hidden = true;
  flags.labs_running = true;
  flags.bump_state();
  flags.reset();
  EXPECT_FALSE(flags.pet_hidden);
  EXPECT_FALSE(flags.labs_running);
  EXPECT_EQ(flags.labs_state.load(), 0u);
}

// 144 / 96 = 1.5 passes through, 48 / 96 = 0.5 is raised to 1 and 480 / 96 = 5 is cut to 4. NaN
// needs its own check, as it fails every comparison a clamp would make.
TEST(LabsMonitor, ScaleIsTheDpiOver96WithinOneToFour) {
  const std::pair<double, double> cases[] = {{144, 1.5},  {48, 1.0}, {480, 4.0}, {96, 1.0},
                                             {120, 1.25}, {0, 1.0},  {-5, 1.0}};
  for (const auto& [dpi, scale] : cases) EXPECT_DOUBLE_EQ(monitor_scale(dpi), scale) << dpi;
  EXPECT_DOUBLE_EQ(monitor_scale(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

TEST(LabsMonitor, NoMonitorsGivesThe800By600Fallback) {
  const std::vector<LabsMonitor> list = finish_monitor_list({});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(
      list[0],
      (LabsMonitor{.name = "", .work_area = {0, 0, 800, 600}, .scale = 1.0, .primary = true}));
  const LabsMonitor found{
      .name = "\\\\.\\DISPLAY2", .work_area = {1920, 0, 1280, 984}, .scale = 1.5, .primary = false};
  // A list that is not empty comes back unchanged, even when none of its monitors is primary.
  EXPECT_EQ(finish_monitor_list({found}), std::vector<LabsMonitor>{found});
}

}  // namespace
}  // namespace tw::labs
