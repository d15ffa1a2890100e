#include "win/engine/labs_control.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/pictures.h"
#include "labs/win/window.h"
#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "win/uia/password_probe.h"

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
  // `threads`: the labs thread and those it starts, all waiting on desktop
  // time before it moves.
  void apply(std::size_t threads = 1) {
    apply_labs_settings(config, std::nullopt, ops);
    ASSERT_THAT(sim.wait_blocked(threads), IsOk());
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

TEST_F(LabsControlTest, ALabsThreadThatEndedOnItsOwnStartsAgainAtTheNextApply) {
  // The first drawing fails: the thread logs it and ends by itself.
  auto made = std::make_shared<std::atomic<int>>(0);
  ops.make_pictures = [made]() -> Result<std::unique_ptr<labs::LabsPictures>> {
    if (made->fetch_add(1) == 0) return fail(ErrorCode::kInternal, "built-in layouts: broken");
    return labs::built_in_pictures();
  };
  {
    tw::testing::LogCapture log;
    apply_labs_settings(config, std::nullopt, ops);
    // The same settings again: only once the control sees the thread gone
    // does an apply start a new one, which draws a second time.
    for (int tries = 0; made->load() < 2 && tries < 5'000; ++tries) {
      apply_labs_settings(config, std::nullopt, ops);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(log.take(), ::testing::HasSubstr("built-in layouts: broken"));
  }
  ASSERT_EQ(made->load(), 2);
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  ASSERT_THAT(sim.advance(100), IsOk());
  const p::Window restarted = pet();
  ASSERT_TRUE(restarted);
  EXPECT_TRUE(p::is_window_visible(restarted));
  // The new thread takes live updates as any other.
  config.settings.labs.keyviz.hold_ms += 500;
  apply();
  EXPECT_EQ(pet(), restarted);
  EXPECT_EQ(made->load(), 2);
}

// A page of a browser in the foreground: only the password probe can tell
// whether its focus takes a password, and its answers come 100 ms late.
TEST_F(LabsControlTest, WhileThePasswordProbeAnswersLateNoKeyChipAppears) {
  sim.add_process(7, {.image_path = "C:\\Apps\\browser.exe"});
  const p::Window app =
      sim.add_window({.class_name = "BrowserFrame", .pid = 7, .tid = 70, .rect = {0, 0, 800, 600}});
  const p::Window page = sim.add_window(
      {.class_name = "Chrome_RenderWidgetHostHWND", .pid = 7, .tid = 70, .parent = app});
  sim.set_foreground(app);
  sim.set_focus(page);
  sim.set_focused_element(p::sim::UiElementSpec{.id = 1, .pid = 7, .password = false});
  sim.set_uia_delay(100);
  ops.focus.start_probe = start_password_focus_probe;
  config.settings.labs.keyviz.enabled = true;
  config.settings.labs.keyviz.mode = config::KeyvizMode::kAll;
  apply(2);  // with the probe's thread
  const auto type_key = [] {
    return labs::offer_labs_input({.what = labs::LabsKey{.vk = 0x41, .scan = 0x1E, .down = true},
                                   .made = p::desktop_clock().steady_now()});
  };
  const auto chips_shown = [] {
    const p::Window keys = p::find_window(labs::win::kKeysWindowClass);
    return keys && p::is_window_visible(keys);
  };
  // A second, through several rechecks, each asking again.
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_FALSE(type_key()) << frame;
    ASSERT_THAT(sim.advance(34), IsOk());
    EXPECT_FALSE(chips_shown()) << frame;
  }
  EXPECT_EQ(labs::state_phase(labs::labs_flags().labs_state.load()), labs::LabsPhase::kUndecided);

  // Answers in time: the next recheck makes the page active and keys show.
  sim.set_uia_delay(0);
  ASSERT_THAT(sim.advance(300), IsOk());
  EXPECT_TRUE(type_key());
  ASSERT_THAT(sim.advance(68), IsOk());
  EXPECT_TRUE(chips_shown());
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
