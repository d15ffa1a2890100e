/*
 * Checks screen captures, capture exclusion, cloaking, input method placement and cursors on a
 * simulated desktop. Tests set up a screen image or windows, make the platform call, then compare
 * the captured pixels or the desktop's logs. An injected failure is consumed by the next call of
 * its kind and must leave the earlier state as it was.
 */
#include "platform/screen/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ime/ime.h"
#include "platform/input/input.h"
#include "platform/layered/layered.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::ElementsAre;
using tw::testing::HasCode;
using tw::testing::IsOk;

// The first pixel's B, G, R of a capture of (0, 0, 1, 1).
std::vector<std::uint8_t> corner() {
  // A failed capture gives an empty vector, so the caller's three-element match fails without
  // reading a missing image.
  auto shot = capture_screen({0, 0, 1, 1});
  if (!shot) return {};
  return {(*shot)[0], (*shot)[1], (*shot)[2]};
}

TEST(Screen, AnExcludedWindowIsLeftOutOfCapturesAndAFailedCallChangesNothing) {
  sim::Desktop sim;
  // 2 * 2 pixels of 4 bytes make the 16 bytes, a uniform grey that shows wherever no window covers
  // it.
  sim.set_screen_image(2, 2, std::vector<std::uint8_t>(16, 0x40));
  auto w = create_window({.class_name = "Snip", .ex_style = kWsExLayered});
  ASSERT_THAT(w, IsOk());
  // One opaque red pixel in B, G, R, A order.
  const std::vector<std::uint8_t> red{0, 0, 255, 255};
  ASSERT_THAT(update_layered(*w, {.width = 1, .height = 1, .bgra = red}), IsOk());
  EXPECT_THAT(corner(), ElementsAre(0, 0, 255));

  sim.fail_next(sim::Api::kSetDisplayAffinity, Error{ErrorCode::kIo, "no"});
  EXPECT_THAT(set_capture_excluded(*w, true), HasCode(ErrorCode::kIo));
  EXPECT_THAT(corner(), ElementsAre(0, 0, 255));

  ASSERT_THAT(set_capture_excluded(*w, true), IsOk());
  EXPECT_THAT(corner(), ElementsAre(0x40, 0x40, 0x40));
  ASSERT_THAT(set_capture_excluded(*w, false), IsOk());
  EXPECT_THAT(corner(), ElementsAre(0, 0, 255));

  // Another program's window is not ours to change.
  const Window other = sim.add_window({.class_name = "Notepad", .pid = 7});
  EXPECT_THAT(set_capture_excluded(other, true), HasCode(ErrorCode::kInvalidArgument));
  const auto logs = sim.logs();
  // Refused calls are logged too: the injected failure, exclude, include, and the attempt on the
  // foreign window.
  ASSERT_EQ(logs.affinities.size(), 4u);
  EXPECT_FALSE(logs.affinities[0].ok);
  EXPECT_TRUE(logs.affinities[1].ok && logs.affinities[1].exclude);
  EXPECT_EQ(logs.affinities[3].window, other);
}

TEST(Screen, AFailedCaptureIsAnErrorAndFlushesAreCounted) {
  sim::Desktop sim;
  sim.set_screen_image(2, 2, std::vector<std::uint8_t>(16, 0x40));
  sim.fail_next(sim::Api::kCaptureScreen, Error{ErrorCode::kIo, "BitBlt failed"});
  EXPECT_THAT(capture_screen({0, 0, 1, 1}), HasCode(ErrorCode::kIo));
  EXPECT_THAT(capture_screen({0, 0, 1, 1}), IsOk());
  dwm_flush();
  dwm_flush();
  EXPECT_EQ(sim.logs().dwm_flushes, 2u);
}

TEST(Screen, CloakingIsReadPerWindow) {
  sim::Desktop sim;
  const Window a = sim.add_window({.class_name = "A", .pid = 7});
  const Window b = sim.add_window({.class_name = "B", .pid = 7});
  sim.set_cloaked(a, true);
  EXPECT_TRUE(is_cloaked(a));
  EXPECT_FALSE(is_cloaked(b));
  sim.remove_window(a);
  // The cloaked state goes away with its window, and a window that no longer exists reads as not
  // cloaked.
  EXPECT_FALSE(is_cloaked(a));
}

TEST(Screen, TheInputMethodIsPlacedOnlyWhileAttachedAndCursorsAreRecorded) {
  sim::Desktop sim;
  auto w = create_window({.class_name = "Snip"});
  ASSERT_THAT(w, IsOk());
  attach_ime(*w, false);
  EXPECT_FALSE(place_ime(*w, {1, 2}, {1, 20}));
  attach_ime(*w, true);
  EXPECT_TRUE(place_ime(*w, {1, 2}, {1, 20}));
  // The window is still attached here, so this refusal comes from the missing context alone.
  sim.set_switches({.no_ime_context = true});
  EXPECT_FALSE(place_ime(*w, {1, 2}, {1, 20}));
  const auto ime = sim.logs().ime;
  // Detach, attach and the one successful placement. The two refused placements leave no entry.
  ASSERT_EQ(ime.size(), 3u);
  EXPECT_EQ(ime[0].call, sim::ImeCall::kDetach);
  EXPECT_EQ(ime[2].call, sim::ImeCall::kPlace);
  EXPECT_EQ(ime[2].candidates, (PointI{1, 20}));

  set_cursor(CursorShape::kCross);
  set_cursor(CursorShape::kIBeam);
  EXPECT_THAT(sim.logs().cursors, ElementsAre(CursorShape::kCross, CursorShape::kIBeam));
}

}  // namespace
}  // namespace tw::platform
