#include "win/input/injection.h"

#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/clock/virtual_clock.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/injected_log.h"
#include "win/hooks/hook_event.h"

namespace tw::win {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
namespace p = platform;

using testing::sent;

keyseq::KeySequence parse(std::string_view text) {
  auto seq = keyseq::parse_key_sequence(text, false);
  EXPECT_TRUE(seq.has_value()) << text;
  return seq.value_or(keyseq::KeySequence{});
}

TEST(KeyInput, ScanCodesAndExtendedFlags) {
  p::sim::Desktop sim;
  struct Case {
    std::uint16_t vk;
    std::uint16_t scan;
    bool extended;
  };
  const Case cases[] = {
      {0x2C, 0x37, true},   // Print Screen
      {0xAF, 0, false},     // Volume Up
      {0xE8, 0, false},     // unassigned
      {0x25, 0x4B, true},   // Left
      {0x2E, 0x53, true},   // Delete
      {0x5B, 0x5B, true},   // left Win
      {0xA5, 0x38, true},   // right Alt
      {0xA4, 0x38, false},  // left Alt
      {0x41, 0x1E, false},  // A
      {0x70, 0x3B, false},  // F1
      {0xDF, 0, false},     // in the plain row, but the layout has no code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vk);
    const auto r = key_input(c.vk, false);
    EXPECT_EQ(r.scan, c.scan);
    EXPECT_EQ((r.flags & p::kKeyEventExtended) != 0, c.extended);
    EXPECT_NE(r.flags & p::kKeyEventKeyUp, 0u);
    EXPECT_EQ(r.extra_info, kInjectedMarker);
  }
}

TEST(ReleaseKeys, TapsTheUnassignedKeyOncePerAltOrWinFirst) {
  p::sim::Desktop sim;
  const std::uint16_t keys[] = {0xA4, 0x5B, 0xA0};
  release_keys(keys);
  EXPECT_THAT(sent(sim), ElementsAre("E8↓", "E8↑", "E8↓", "E8↑", "A4↑", "5B↑", "A0↑"));
}

TEST(KeySequencePlayback, EachModeSendsItsRecords) {
  struct Case {
    std::string text;
    PlayMode mode;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"^+{T 3}",
       PlayMode::kTap,
       {"11↓", "10↓", "54↓", "54↑", "54↓", "54↑", "54↓", "54↑", "10↑", "11↑"}},
      {"^a+b", PlayMode::kReleaseOnly, {"42↑", "10↑", "41↑", "11↑"}},
      {"^a+b", PlayMode::kPressOnly, {"11↓", "41↓", "10↓", "42↓"}},
      {"{MOUSE_RIGHT}", PlayMode::kTap, {"RIGHTDOWN", "RIGHTUP"}},
      {"{MOUSE_WHEEL -120}", PlayMode::kTap, {"WHEEL(-120)"}},
      {"{MOUSE_WHEEL -120}", PlayMode::kReleaseOnly, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    p::sim::Desktop sim;
    VirtualClock clock;
    play_key_sequence(parse(c.text), c.mode, clock);
    EXPECT_THAT(sent(sim), ElementsAreArray(c.expected));
  }
}

TEST(KeySequencePlayback, DelaysSleepInEveryMode) {
  for (const auto mode : {PlayMode::kTap, PlayMode::kPressOnly, PlayMode::kReleaseOnly}) {
    p::sim::Desktop sim;
    VirtualClock clock;
    const auto start = clock.steady_now();
    play_key_sequence({keyseq::Sleep{250}}, mode, clock);
    EXPECT_EQ(clock.steady_now() - start, std::chrono::milliseconds(250));
  }
}

}  // namespace
}  // namespace tw::win

namespace tw::win {
namespace {

TEST(CopySelection, ReturnsTheNewClipboardTextOrNothingAfterHalfASecond) {
  p::sim::Desktop sim;
  p::set_clipboard_text("old");
  std::optional<std::string> got = "unset";
  std::thread worker([&] { got = copy_selection_by_keys(p::desktop_clock()); });
  ASSERT_THAT(sim.wait_blocked(1), tw::testing::IsOk());
  EXPECT_THAT(sent(sim), ElementsAre("11↓", "43↓", "43↑", "11↑"));
  ASSERT_THAT(sim.advance(480), tw::testing::IsOk());
  EXPECT_EQ(got, "unset");
  ASSERT_THAT(sim.advance(20), tw::testing::IsOk());
  worker.join();
  EXPECT_EQ(got, std::nullopt);

  std::thread second([&] { got = copy_selection_by_keys(p::desktop_clock()); });
  ASSERT_THAT(sim.wait_blocked(1), tw::testing::IsOk());
  p::set_clipboard_text("  \n");  // blank: keep waiting
  ASSERT_THAT(sim.advance(20), tw::testing::IsOk());
  p::set_clipboard_text("picked");
  ASSERT_THAT(sim.advance(20), tw::testing::IsOk());
  second.join();
  EXPECT_EQ(got, "picked");
}

}  // namespace
}  // namespace tw::win
