/*
 * Drags the pet with simulated mouse input and checks the settings in memory, the window's
 * click-through style and config.json on disk. A frame first pumps messages, so that a press
 * reaches the window and its inbox, then pet_interaction acts on it with the monitor and cursor
 * passed in. The place follows the cursor while the button is held and is saved on release; Esc or
 * a cancel restores the old one. The window itself stays at {100, 100}, so a press at {110, 120}
 * grabs the pet at {10, 20}.
 */
#include "labs/win/drag.h"

#include <filesystem>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/store.h"
#include "core/os/files/side_file.h"
#include "labs/runtime/flags.h"
#include "labs/win/present.h"
#include "platform/clock/desktop_clock.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::labs::win {
namespace {

namespace p = platform;
using tw::testing::IsOk;

// These two must match the monitors the fixture adds. work_area holds x, y, width and height,
// while the simulated rects hold edges: 1920 to 3840 is a width of 1920. The 144 dpi there is the
// scale of 1.5 here.
const LabsMonitor kFirst{
    .name = "\\\\.\\DISPLAY1", .work_area = {0, 0, 1920, 1040}, .primary = true};
const LabsMonitor kSecond{
    .name = "\\\\.\\DISPLAY2", .work_area = {1920, 0, 1920, 1040}, .scale = 1.5};

struct PetDragTest : ::testing::Test {
  PetDragTest() {
    labs_flags().reset();
    sim.add_monitor(
        {.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}, .primary = true});
    sim.add_monitor(
        {.rect = {1920, 0, 3840, 1080}, .work = p::RectI{1920, 0, 3840, 1040}, .dpi = 144});
    pet = create_labs_window(LabsWindowKind::kPet, {.inbox = inbox}, p::FontSource::kBoxGlyphs);
    SceneFrame f;
    f.width = 100;
    f.height = 80;
    f.pixels.assign(8000, 0xFFFFFFFF);
    present_frame(*pet, f, {100, 100}, true, labs_flags().labs_state.load());
    settings.enabled = true;
    config::Config on_disk;
    on_disk.settings.labs.pet = settings;
    // A save is skipped when the file has the pet switched off, so the file starts with the same
    // enabled settings.
    EXPECT_THAT(store::write_config(config_path, on_disk), IsOk());
    // The first frame lets the pet take the mouse.
    (void)frame(kFirst, {0, 0});
  }
  ~PetDragTest() override { labs_flags().reset(); }

  // True while the pet is being dragged or may be moved on command. Without a path the drag still
  // works, but nothing is saved.
  bool frame(const LabsMonitor& monitor, ScreenPoint cursor,
             const std::optional<std::filesystem::path>& path) {
    p::Message m;
    while (p::peek_message(m)) p::dispatch_message(m);
    return pet_interaction(*pet, drag, *inbox, settings, path, monitor, cursor, p::desktop_clock());
  }
  bool frame(const LabsMonitor& monitor, ScreenPoint cursor) {
    return frame(monitor, cursor, config_path);
  }
  void press_at(ScreenPoint at) {
    (void)sim.mouse_move({at.x, at.y});
    (void)sim.mouse_button(p::sim::Button::kLeft, true);
  }
  config::PetSettings stored() {
    auto c = store::read_config(config_path);
    EXPECT_THAT(c, IsOk());
    return c ? c->settings.labs.pet : config::PetSettings{};
  }
  bool transparent() {
    return (p::window_ex_style(pet->hwnd).value_or(0) & p::kWsExTransparent) != 0;
  }

  // The first member, so it is destroyed last: the window behind `pet` lives on this desktop.
  p::sim::Desktop sim;
  tw::testing::TempDir dir;
  std::filesystem::path config_path = dir / "config.json";
  std::shared_ptr<WindowInbox> inbox = std::make_shared<WindowInbox>();
  std::unique_ptr<LabsWin> pet;
  PetDrag drag;
  config::PetSettings settings;
};

TEST_F(PetDragTest, ADragOntoTheSecondMonitorSavesItsNameAndALogicalOffset) {
  EXPECT_FALSE(transparent());  // no click-through: the pet takes the mouse
  press_at({110, 120});
  EXPECT_TRUE(frame(kFirst, {110, 120}));
  EXPECT_EQ(settings.position, "bottom_right");
  (void)sim.mouse_move({2500, 300});
  EXPECT_TRUE(frame(kSecond, {2500, 300}));
  EXPECT_EQ(settings.position, "custom");
  (void)sim.mouse_button(p::sim::Button::kLeft, false);
  EXPECT_FALSE(frame(kSecond, {2500, 300}));
  // (2500 − 1920) / 1.5 − 10 and 300 / 1.5 − 20.
  const config::ScreenOffset offset{377, 180};
  // The first value is 376.67 before rounding. The 10 and 20 subtracted are the grab point inside
  // the pet, so the pet does not jump to put its corner under the cursor.
  EXPECT_EQ(settings.offset, offset);
  EXPECT_EQ(settings.display, kSecond.name);
  const config::PetSettings saved = stored();
  EXPECT_EQ(saved.position, "custom");
  EXPECT_EQ(saved.display, kSecond.name);
  EXPECT_EQ(saved.offset, offset);
}

TEST_F(PetDragTest, AClickWithinTwoPixelsAndAnEscapedDragChangeAndSaveNothing) {
  const config::PetSettings before = settings;
  press_at({110, 120});
  EXPECT_TRUE(frame(kFirst, {110, 120}));
  (void)sim.mouse_move({112, 118});
  (void)sim.mouse_button(p::sim::Button::kLeft, false);
  // Two pixels on both axes are still a click, so the named position survives the release.
  EXPECT_FALSE(frame(kFirst, {112, 118}));
  EXPECT_EQ(settings, before);

  press_at({110, 120});
  EXPECT_TRUE(frame(kFirst, {110, 120}));
  // The cursor argument alone moves the pet here; the simulated mouse stays at the press.
  EXPECT_TRUE(frame(kFirst, {400, 500}));
  EXPECT_EQ(settings.position, "custom");
  sim.set_key(0x1B, true);
  // Esc ends the drag while the button is still down, so the release that follows must not save
  // either.
  EXPECT_FALSE(frame(kFirst, {400, 500}));
  EXPECT_EQ(settings, before);
  sim.set_key(0x1B, false);
  (void)sim.mouse_button(p::sim::Button::kLeft, false);
  EXPECT_FALSE(frame(kFirst, {400, 500}));
  EXPECT_EQ(stored(), before);
}

TEST_F(PetDragTest, WithClickThroughOnlyTheMoveCommandOpensTenSecondsOfDragging) {
  settings.click_through = true;
  EXPECT_FALSE(frame(kFirst, {0, 0}));
  EXPECT_TRUE(transparent());
  inbox->press = ScreenPoint{5, 5};  // a press that reached the window anyway
  EXPECT_FALSE(frame(kFirst, {105, 105}));
  EXPECT_FALSE(drag.saved_position);

  labs_flags().pet_move_requested = true;
  EXPECT_TRUE(frame(kFirst, {0, 0}));
  // The frame that opens the move window uses the request up, so one command opens it once.
  EXPECT_FALSE(labs_flags().pet_move_requested.load());
  EXPECT_FALSE(transparent());
  ASSERT_THAT(sim.advance(9999), IsOk());
  // Still open at 9999 ms, closed at 10000.
  EXPECT_TRUE(frame(kFirst, {0, 0}));
  ASSERT_THAT(sim.advance(1), IsOk());
  EXPECT_FALSE(frame(kFirst, {0, 0}));
  EXPECT_TRUE(transparent());

  // A drag in the move window keeps it open while the button is held.
  labs_flags().pet_move_requested = true;
  EXPECT_TRUE(frame(kFirst, {0, 0}));
  press_at({150, 150});
  EXPECT_TRUE(frame(kFirst, {150, 150}));
  // 18000 ms pass with the button down, more than the ten seconds allowed, so the release closes
  // the move window at once.
  for (int i = 0; i < 2; ++i) {
    ASSERT_THAT(sim.advance(9000), IsOk());
    EXPECT_TRUE(frame(kFirst, {150, 150}));
  }
  (void)sim.mouse_move({300, 300});
  EXPECT_TRUE(frame(kFirst, {300, 300}));
  (void)sim.mouse_button(p::sim::Button::kLeft, false);
  EXPECT_FALSE(frame(kFirst, {300, 300}));
  EXPECT_TRUE(transparent());
  EXPECT_EQ(stored().position, "custom");
}

TEST_F(PetDragTest, AFailedOrSkippedSaveKeepsThePlaceOnScreen) {
  // One whole drag from press to release, saving to the given path. At scale 1 it ends with the
  // offset {to.x - 10, to.y - 20}, so {700, 700} gives {690, 680}.
  auto drag_to = [&](ScreenPoint to, const std::optional<std::filesystem::path>& path) {
    press_at({110, 120});
    (void)frame(kFirst, {110, 120}, path);
    (void)sim.mouse_move({to.x, to.y});
    (void)sim.mouse_button(p::sim::Button::kLeft, false);
    (void)frame(kFirst, to, path);
  };
  drag_to({600, 600}, std::nullopt);
  EXPECT_EQ(settings.position, "custom");
  EXPECT_EQ(stored().position, "bottom_right");

  tw::testing::LogCapture log;
  drag_to({700, 700}, dir / "missing" / "config.json");
  EXPECT_THAT(log.take(), ::testing::HasSubstr("无法保存桌宠位置"));
  EXPECT_EQ(settings.offset, (config::ScreenOffset{690, 680}));

  // config.json readable but not replaceable: its temporary name is taken
  // by a folder.
  const std::filesystem::path blocker = files::temp_path_for(config_path);
  ASSERT_TRUE(std::filesystem::create_directory(blocker));
  tw::testing::LogCapture write_log;
  drag_to({750, 750}, config_path);
  // The write that follows needs the temporary name free again.
  std::filesystem::remove(blocker);
  EXPECT_THAT(write_log.take(), ::testing::AllOf(::testing::HasSubstr("无法保存桌宠位置"),
                                                 ::testing::HasSubstr("config.json.tmp")));
  EXPECT_EQ(settings.position, "custom");
  EXPECT_EQ(settings.offset, (config::ScreenOffset{740, 730}));
  EXPECT_EQ(stored().position, "bottom_right");

  // The pet switched off on disk meanwhile: nothing is written.
  config::Config off;
  ASSERT_THAT(store::write_config(config_path, off), IsOk());
  drag_to({800, 800}, config_path);
  EXPECT_EQ(stored().position, "bottom_right");
}

TEST_F(PetDragTest, CancellingRestoresThePlaceMakesThePetClickThroughAndHidesIt) {
  const config::PetSettings before = settings;
  press_at({110, 120});
  (void)frame(kFirst, {110, 120});
  (void)frame(kFirst, {900, 900});
  ASSERT_TRUE(pet->rec.interactive);
  // click_through is off in these settings, yet a cancelled pet lets the mouse through.
  cancel_pet_drag(*pet, drag, *inbox, settings);
  EXPECT_EQ(settings, before);
  EXPECT_TRUE(transparent());
  EXPECT_FALSE(pet->rec.shown);
  EXPECT_FALSE(p::is_window_visible(pet->hwnd));
}

TEST(PetOffset, RoundsHalfAwayFromZeroAndSaturates) {
  const LabsMonitor m{.name = "", .work_area = {100, 100, 800, 600}, .scale = 2.0};
  EXPECT_EQ(pet_offset({103, 97}, m, 0, 0), (config::ScreenOffset{2, -2}));  // 1.5, −1.5
  // A NaN grab point counts as 0, and 0 - 1e12 lies below the int32 range and stops at its
  // minimum.
  EXPECT_EQ(pet_offset({100, 100}, m, std::numeric_limits<float>::quiet_NaN(), 1e12f),
            (config::ScreenOffset{0, std::numeric_limits<std::int32_t>::min()}));
}

}  // namespace
}  // namespace tw::labs::win
