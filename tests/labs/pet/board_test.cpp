/*
 * Checks how the pet picks a board layout and a cap's legend, and how key presses feed the typing
 * rhythm and the paw taps. The layout tests read the built-in layouts. The rhythm and tap tests
 * pass hand-written times in milliseconds, so no clock is involved, and state builds up from call
 * to call within a test.
 */
#include "labs/pet/board.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "labs/builtin/layouts.h"

namespace tw::labs {
namespace {

const Layouts& built_in() {
  return **built_in_layouts();
}

// The name of the chosen layout, found back by address.
std::string chosen(const config::PetSettings& pet, bool numpad, bool iso) {
  // The result must point into the same map that is searched below; a pointer to a copy would
  // match no entry and give "?".
  const Layout* layout = *board_layout(built_in(), pet, numpad, iso);
  for (const auto& [name, l] : built_in().layouts) {
    if (&l == layout) return name;
  }
  return "?";
}

TEST(BoardLayout, AutoGrowsANumberPadAndAnIsoEnterOnceSeen) {
  config::PetSettings pet;  // "auto" / "auto"
  EXPECT_EQ(chosen(pet, false, false), "tkl-ansi");
  EXPECT_EQ(chosen(pet, true, false), "100-ansi");
  EXPECT_EQ(chosen(pet, true, true), "100-iso");
  EXPECT_EQ(chosen(pet, false, true), "tkl-iso");
  // An explicit size wins over a number pad already seen.
  pet.layout = "65";
  pet.enter = "iso";
  EXPECT_EQ(chosen(pet, true, false), "65-iso");
  pet.enter = "auto";
  EXPECT_EQ(chosen(pet, false, false), "65-ansi");
  // None of these pairs names a built-in layout, so the choice falls back to tkl-ansi, even though
  // "auto" with the same two flags gives 100-iso.
  for (const auto& [layout, enter] : {std::pair{"70", "iso"}, {"65", "jis"}, {"", ""}}) {
    pet.layout = layout;
    pet.enter = enter;
    EXPECT_EQ(chosen(pet, true, true), "tkl-ansi") << layout << "-" << enter;
  }
}

TEST(BoardLayout, ADocumentWithoutTheFallbackIsAnError) {
  Layouts empty;
  EXPECT_FALSE(board_layout(empty, config::PetSettings{}, false, false).has_value());
}

TEST(CapLegend, SetThenUsThenTheCodeItself) {
  EXPECT_EQ(cap_legend(built_in(), "KeyQ", "fr"), "A");
  EXPECT_EQ(cap_legend(built_in(), "KeyQ", "auto"), "Q");
  EXPECT_EQ(cap_legend(built_in(), "Backquote", "de"), "^");
  // No set has a legend for F13, so the code itself is shown, just as for KeyQ when there are no
  // layouts.
  EXPECT_EQ(cap_legend(built_in(), "F13", "us"), "F13");
  EXPECT_EQ(cap_legend(Layouts{}, "KeyQ", "us"), "KeyQ");
}

TEST(TypingRhythm, ThreeAndSixQuickPressesExciteAndALateOneChangesNothing) {
  TypingRhythm r;
  for (std::uint64_t t : {1000, 1100, 1200}) note_press(r, t);
  // The end counts from the oldest of the last three presses, 1000, not from the newest.
  EXPECT_EQ(r.excited_until, 1000u + 1380);
  EXPECT_EQ(r.very_excited_until, 0u);
  note_press(r, 3200);
  EXPECT_EQ(r.excited_until, 2380u);
  EXPECT_EQ(r.last_press, 3200u);
  EXPECT_EQ(r.recent_count, 4u);
  // The last six presses are now 3200 to 3700 and the last three 3500 to 3700, which gives the two
  // ends. Nine presses have been made, but they span 2700 ms, too long for a frenzy.
  for (std::uint64_t t : {3300, 3400, 3500, 3600, 3700}) note_press(r, t);
  EXPECT_EQ(r.very_excited_until, 3200u + 1380);
  EXPECT_EQ(r.excited_until, 3500u + 1380);
  EXPECT_FALSE(r.frenzy);
}

TEST(TypingRhythm, NinePressesWithinASecondStartAFrenzyAtMostOncePer8Seconds) {
  TypingRhythm r;
  std::uint64_t t = 10'000;
  // The time advances before the call, so the presses run from 10100 to 10900 and the ninth one
  // starts the frenzy.
  for (int i = 0; i < 9; ++i) note_press(r, t += 100);
  ASSERT_TRUE(r.frenzy);
  const std::uint64_t first = r.frenzy_since;
  EXPECT_EQ(first, 10'900u);
  for (int i = 0; i < 9; ++i) note_press(r, t += 100);
  EXPECT_EQ(r.frenzy_since, first);
  t = first + 8000;
  // The gap since 11800 keeps older presses out of the one-second window, so again the ninth press
  // starts the frenzy: 18900 + 450 = 19350. The count stays at 9 after 27 presses.
  for (int i = 0; i < 9; ++i) note_press(r, t += 50);
  EXPECT_EQ(r.frenzy_since, first + 8000 + 9 * 50);
  EXPECT_EQ(r.recent_count, 9u);
}

TEST(TypingTap, TapsAlternateAndReplaceARunningTapAtTheSamePoint) {
  PetTyping typing;
  typing_tap(typing, 100);
  typing_tap(typing, 130);
  ASSERT_EQ(typing.taps.size(), 2u);
  EXPECT_EQ(typing.taps[0], (PawTap{.code = "",
                                    .start = 100,
                                    .end = 255,
                                    .travel = 95,
                                    .kind = TapKind::kPosition,
                                    .x = 360,
                                    .y = 355,
                                    .held = false}));
  EXPECT_EQ(typing.taps[1].x, 523);
  // The first tap, at x 360, runs until 255, so this one replaces it and goes to the back, which
  // moves the tap at 523 to the front.
  typing_tap(typing, 160);
  ASSERT_EQ(typing.taps.size(), 2u);
  EXPECT_EQ(typing.taps[0].x, 523);
  EXPECT_EQ(typing.taps[1].x, 360);
  EXPECT_EQ(typing.taps[1].start, 160u);
  // Taps feed the rhythm too: 100, 130 and 160 are three quick presses.
  EXPECT_EQ(typing.rhythm.excited_until, 100u + 1380);
}

TEST(TypingTap, HeldKeyTapsAreFoundByCode) {
  PetTyping typing;
  typing.taps.push_back({.code = "KeyA", .held = true});
  typing.taps.push_back({.code = "KeyB", .held = false});
  EXPECT_TRUE(tap_held(typing, "KeyA"));
  EXPECT_FALSE(tap_held(typing, "KeyB"));
  EXPECT_FALSE(tap_held(typing, ""));
}

}  // namespace
}  // namespace tw::labs
