#include "win/engine/labs_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/pictures.h"
#include "labs/win/window.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::win {
namespace {

namespace p = platform;
using tw::testing::IsOk;

struct LabsControlTest : ::testing::Test {
  LabsControlTest() {
    labs::labs_flags().reset();
    sim.add_monitor({.rect = {0, 0, 1920, 1080}, .primary = true});
    sim.add_process(77, {.image_path = "C:\\Windows\\explorer.exe"});
    sim.set_foreground(sim.add_window(
        {.class_name = "Progman", .pid = 77, .tid = 78, .rect = {0, 0, 1920, 1080}}));
    ops.focus.image_path = [](std::uint32_t) { return std::optional<std::string>("C:\\x.exe"); };
    ops.focus.is_fullscreen = [](p::Window) { return false; };
    ops.make_pictures = [] { return labs::built_in_pictures(); };
    config.settings.labs.pet.enabled = true;
  }
  ~LabsControlTest() override {
    stop_labs();
    labs::labs_flags().reset();
  }
  void apply() {
    apply_labs_settings(config, std::nullopt, ops);
    ASSERT_THAT(sim.wait_blocked(1), IsOk());
    ASSERT_THAT(sim.advance(100), IsOk());
  }
  static p::Window pet() { return p::find_window(labs::win::kPetWindowClass); }

  p::sim::Desktop sim;
  config::Config config;
  labs::win::LabsOps ops;
};

TEST_F(LabsControlTest, AHoldTimeChangeIsAppliedLiveAndACharacterChangeRestartsTheThread) {
  apply();
  const p::Window first = pet();
  ASSERT_TRUE(first);
  EXPECT_TRUE(labs::labs_flags().labs_running.load());
  EXPECT_TRUE(labs::labs_flags().pet_enabled.load());

  config.settings.labs.keyviz.hold_ms += 500;
  apply();
  EXPECT_EQ(pet(), first);

  config.settings.labs.pet.character = "other";
  apply();
  EXPECT_TRUE(pet());
  EXPECT_NE(pet(), first);
}

TEST_F(LabsControlTest, SwitchingBothOverlaysOffStopsTheThreadAndClearsThePauseAndHiddenPet) {
  apply();
  labs::labs_flags().labs_paused = true;
  labs::labs_flags().pet_hidden = true;
  config.settings.labs.pet.enabled = false;
  apply_labs_settings(config, std::nullopt, ops);
  EXPECT_FALSE(pet());
  EXPECT_FALSE(labs::labs_flags().labs_running.load());
  EXPECT_FALSE(labs::labs_flags().labs_paused.load());
  EXPECT_FALSE(labs::labs_flags().pet_hidden.load());
  EXPECT_FALSE(labs::labs_flags().pet_enabled.load());
}

TEST_F(LabsControlTest, AThreadThatCannotStartUndoesTheStartStep) {
  // No named thread can be made: the start step is undone.
  fail_thread_spawns_for_testing(true);
  apply_labs_settings(config, std::nullopt, ops);
  fail_thread_spawns_for_testing(false);
  EXPECT_FALSE(labs::labs_flags().labs_running.load());
  EXPECT_FALSE(pet());
}

}  // namespace
}  // namespace tw::win
