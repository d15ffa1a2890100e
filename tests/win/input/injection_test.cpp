#include "win/input/injection.h"

#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/virtual_clock.h"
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

// The call number of each logged record.
std::vector<std::uint64_t> calls(const p::sim::Desktop& sim) {
  std::vector<std::uint64_t> out;
  for (const auto& r : sim.logs().injected) out.push_back(r.call);
  return out;
}

TEST(KeySequencePlayback, TextStepsAreTypedExceptWhenReleasing) {
  for (const auto mode : {PlayMode::kTap, PlayMode::kPressOnly, PlayMode::kReleaseOnly}) {
    p::sim::Desktop sim;
    VirtualClock clock;
    play_key_sequence({keyseq::Text{"ab"}}, mode, clock);
    if (mode == PlayMode::kReleaseOnly) {
      EXPECT_THAT(sent(sim), ::testing::IsEmpty());
    } else {
      EXPECT_THAT(sent(sim), ElementsAre("u0061↓", "u0061↑", "u0062↓", "u0062↑"));
      EXPECT_THAT(calls(sim), ::testing::Each(1u));
    }
  }
}

TEST(TypeText, APressAndAReleasePerUtf16UnitAllInOneCall) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"\U0001F600", {"uD83D↓", "uD83D↑", "uDE00↓", "uDE00↑"}},
      {"a\r\nb", {"u0061↓", "u0061↑", "u000D↓", "u000D↑", "u000A↓", "u000A↑", "u0062↓", "u0062↑"}},
      {"\xff", {"uFFFD↓", "uFFFD↑"}},  // not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    p::sim::Desktop sim;
    EXPECT_THAT(type_text(c.text), tw::testing::IsOk());
    EXPECT_THAT(sent(sim), ElementsAreArray(c.expected));
    EXPECT_THAT(calls(sim), ::testing::Each(1u));
    for (const auto& r : sim.logs().injected) {
      const auto& k = std::get<p::KeyInput>(r.input);
      EXPECT_THAT(k.flags, ::testing::AnyOf(0x0004u, 0x0006u));
    }
  }
}

TEST(TypeText, APartlyBlockedTextIsTheUnicodeErrorWithNothingMoreSent) {
  p::sim::Desktop sim;
  sim.set_switches({.insert_only = 3});
  const auto r = type_text("a\r\nb");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message(), "Unicode input failed; check target permissions");
  EXPECT_THAT(sent(sim), ElementsAre("u0061↓", "u0061↑", "u000D↓"));
  sim.set_switches({});
  sim.fail_next(p::sim::Api::kSendInput, Error(ErrorCode::kIo, "denied"));
  EXPECT_EQ(type_text("x").error().message(), "Unicode input failed; check target permissions");
}

TEST(SendShortcut, FourRecordsInOneCallOrTheTwoReleasesAlone) {
  {
    p::sim::Desktop sim;
    EXPECT_THAT(send_shortcut(0x56, keyseq::Modifier::kCtrl), tw::testing::IsOk());
    EXPECT_THAT(sent(sim), ElementsAre("11↓", "56↓", "56↑", "11↑"));
    EXPECT_THAT(calls(sim), ElementsAre(1u, 1u, 1u, 1u));
  }
  p::sim::Desktop sim;
  sim.set_switches({.insert_only = 2});
  const auto r = send_shortcut(0x43, keyseq::Modifier::kShift);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message(), "Shortcut input failed; check target permissions");
  EXPECT_THAT(sent(sim), ElementsAre("10↓", "43↓", "43↑", "10↑"));
  EXPECT_THAT(calls(sim), ElementsAre(1u, 1u, 2u, 3u));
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
