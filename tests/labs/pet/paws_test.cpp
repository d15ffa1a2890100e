/*
 * Checks the way from a key press to what the pet shows. key_tap records, prolongs or ends taps in
 * PetState; paw_target turns those taps and the click time into a position and reach for one arm;
 * pet_mood reads the typing rhythm, and face_weights blends the faces for the mood.
 * expire_pet_state removes what has run out. Times are passed in as milliseconds and go forward
 * within a test, since taps, rhythm and fades carry over from call to call.
 */
#include "labs/pet/paws.h"

#include <cmath>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

// One key unit per canvas pixel, so a cap's centre is easy to read off.
Layouts fixture_layouts() {
  Layout board;
  // Bounds and units have the same size, which gives the scale of one. A cap's centre is at y 300
  // + 40 + 10 = 350, the height the paw tests count from.
  board.bounds = {0, 300, 920, 100};
  board.units = {920, 100};
  const auto cap = [&](std::string code, float centre_x) {
    board.keys.push_back({.code = std::move(code),
                          .x = centre_x - 10,
                          .y = 40,
                          .width = 20,
                          .height = 20,
                          .shape = "rect"});
  };
  cap("KeyF", 310);
  cap("KeyD", 250);
  cap("Backquote", 111);  // 300 px left of the left arm's home x
  cap("KeyL", 600);
  Layouts layouts;
  // This name is both the automatic choice before a number pad or ISO key is seen and the fallback
  // afterwards, so one layout is enough.
  layouts.layouts.emplace("tkl-ansi", std::move(board));
  return layouts;
}

// The key fields stay the same for whichever key is pressed; the tests tell keys apart by the code
// string passed beside the word.
KeyWord word(bool down, bool repeat = false) {
  return KeyWord::make(0x41, 0x1E, false, down, repeat);
}

// Holds the layouts, state and settings that key_tap needs, so a test can send a series of keys to
// one pet.
struct Pet {
  Layouts layouts = fixture_layouts();
  PetState state;
  config::PetSettings settings;

  void key(std::string_view code, std::uint64_t now, bool down = true, bool repeat = false,
           bool sprite = false) {
    // A failed ASSERT leaves this helper but not the calling test, which carries on with its next
    // line.
    ASSERT_TRUE(key_tap(state, layouts, now, settings, sprite, code, word(down, repeat)));
  }
  const Layout& layout() const { return layouts.layouts.at("tkl-ansi"); }
};

TEST(KeyTap, HoldingRepeatingAndReleasingMoveTheEnd) {
  Pet pet;
  pet.key("KeyF", 1000);
  ASSERT_EQ(pet.state.typing.taps.size(), 1u);
  // The later checks index the vector again, because a change to the taps may invalidate this
  // reference.
  const PawTap& tap = pet.state.typing.taps[0];
  EXPECT_TRUE(tap.held);
  // A held key gets an end 8000 ms ahead, and a repeat moves it on: 2500 + 8000 = 10500. The
  // release replaces it with a near one, 3000 + 215.
  EXPECT_EQ(tap.end, 9000u);
  EXPECT_EQ(tap.travel, 95u);
  pet.key("KeyF", 1500, true, true);
  pet.key("KeyF", 2500, true, true);
  ASSERT_EQ(pet.state.typing.taps.size(), 1u);
  EXPECT_EQ(pet.state.typing.taps[0].end, 10500u);
  pet.key("KeyF", 3000, false);
  EXPECT_FALSE(pet.state.typing.taps[0].held);
  EXPECT_EQ(pet.state.typing.taps[0].end, 3215u);
  // The paw returns over its travel time, then the tap goes.
  expire_pet_state(pet.state, 3309);
  EXPECT_EQ(pet.state.typing.taps.size(), 1u);
  // End 3215 plus travel 95 is 3310, the first moment at which the tap is gone.
  expire_pet_state(pet.state, 3310);
  EXPECT_TRUE(pet.state.typing.taps.empty());
}

TEST(KeyTap, UpsRepeatsAndKeysOffTheBoardAloneStartNothing) {
  Pet pet;
  // A release or a repeat without a running tap, and a key the layout lacks, neither start a tap
  // nor count in the rhythm.
  pet.key("KeyF", 1000, false);
  pet.key("KeyF", 1000, true, true);
  pet.key("KeyZ", 1000);
  EXPECT_TRUE(pet.state.typing.taps.empty());
  EXPECT_EQ(pet.state.typing.rhythm.recent_count, 0u);
  // Seen keys are still noted for the board, even when this one lacks them.
  pet.key("Numpad1", 1000);
  pet.key("IntlBackslash", 1000);
  EXPECT_TRUE(pet.state.numpad_seen);
  EXPECT_TRUE(pet.state.iso_seen);
}

TEST(KeyTap, HandsOffOnlyFromATapAtLeast70MsOld) {
  // The limit is inclusive: a first tap exactly 70 ms old hands its paw over, while one of 50 ms
  // does not.
  for (const auto& [gap, hand_off] : {std::pair{100, true}, {70, true}, {50, false}}) {
    Pet pet;
    pet.key("KeyF", 1000);
    pet.key("KeyD", 1000 + gap);
    const PawTap& second = pet.state.typing.taps.back();
    ASSERT_EQ(second.code, "KeyD");
    ASSERT_EQ(second.from.has_value(), hand_off) << gap;
    if (hand_off) {
      // The new tap starts from the contact point on KeyF, which lies a little above the cap's
      // centre at (310, 350).
      EXPECT_FLOAT_EQ((*second.from)[0], 310);
      EXPECT_FLOAT_EQ((*second.from)[1], 350 - 0.25f - kContactLift);
    }
  }
  // A key on the other side never takes over the paw.
  Pet pet;
  pet.key("KeyF", 1000);
  pet.key("KeyL", 1100);
  EXPECT_FALSE(pet.state.typing.taps.back().from.has_value());
}

TEST(KeyTap, FarKeysTravelLongerOnlyForSpriteCharacters) {
  // Backquote is 300 px from the arm's home at 411, KeyF 101 px. The longer travel needs both the
  // distance and a sprite character.
  for (const auto& [sprite, travel] : {std::pair{true, 180u}, {false, 95u}}) {
    Pet pet;
    pet.key("Backquote", 1000, true, false, sprite);
    EXPECT_EQ(pet.state.typing.taps[0].travel, travel) << sprite;
  }
  Pet near;
  near.key("KeyF", 1000, true, false, true);
  EXPECT_EQ(near.state.typing.taps[0].travel, 95u);
}

TEST(PawTarget, TravelsInAnArcAndReturnsToRest) {
  Pet pet;
  const std::array<float, 2> rest{411, 289};
  pet.key("KeyF", 1000);
  const float cx = 310, cy = 350 - 0.25f - kContactLift;
  // No time has passed since the press, so the paw is still at rest.
  PawPose pose = paw_target(pet.state, pet.layout(), 0, 1000, rest, false);
  EXPECT_FLOAT_EQ(pose.x, 411);
  EXPECT_FLOAT_EQ(pose.reach, 0);
  // Halfway the smooth step is also a half, 12 px above the straight line.
  const std::uint64_t half = 1000 + 95 / 2;
  pose = paw_target(pet.state, pet.layout(), 0, half, rest, false);
  // Integer division makes the half 47 ms, so u is 47/95, about 0.495, and r about 0.492. That
  // puts x near 361.3. The arc is a hair below its peak here, which the looser tolerance on y
  // allows for.
  const float u = 47.0f / 95, r = (3 - 2 * u) * u * u;
  EXPECT_NEAR(pose.x, 411 + r * (cx - 411), 1e-3);
  EXPECT_NEAR(pose.y, 289 + r * (cy - 289) - 12, 0.01);
  pose = paw_target(pet.state, pet.layout(), 0, 2000, rest, false);
  EXPECT_NEAR(pose.x, cx, 1e-3);
  EXPECT_NEAR(pose.y, cy, 1e-3);
  EXPECT_FLOAT_EQ(pose.reach, 1);
  // The other arm stays home.
  pose = paw_target(pet.state, pet.layout(), 1, 2000, {502, 289}, false);
  EXPECT_FLOAT_EQ(pose.x, 502);
  EXPECT_FLOAT_EQ(pose.reach, 0);
  pet.key("KeyF", 3000, false);  // end 3215
  // The way back starts at the tap's end and takes the travel time again, so the paw is home at
  // 3310.
  pose = paw_target(pet.state, pet.layout(), 0, 3215 + 95, rest, false);
  EXPECT_FLOAT_EQ(pose.x, 411);
  EXPECT_FLOAT_EQ(pose.reach, 0);
  // Reduced motion jumps.
  pose = paw_target(pet.state, pet.layout(), 0, 3214, rest, true);
  EXPECT_FLOAT_EQ(pose.x, cx);
  EXPECT_FLOAT_EQ(pose.reach, 1);
  pose = paw_target(pet.state, pet.layout(), 0, 3215, rest, true);
  EXPECT_FLOAT_EQ(pose.x, 411);
}

TEST(PawTarget, AHandedOffPawStartsOnTheOldKeyAndCountsAsReaching) {
  Pet pet;
  pet.key("KeyF", 1000);
  pet.key("KeyD", 1100);
  // The second tap is 0 ms old. Without the hand-over the paw would be at 411 with no reach.
  const PawPose pose = paw_target(pet.state, pet.layout(), 0, 1100, {411, 289}, false);
  EXPECT_FLOAT_EQ(pose.x, 310);
  EXPECT_FLOAT_EQ(pose.reach, 1);
}

TEST(PawTarget, AClickTakesTheLeftPawToTheMouse) {
  Pet pet;
  // A click lasts 290 ms, here from 1000 to 1290. The paw arrives after 95 ms and is back home at
  // the end itself, so it turns back 95 ms earlier; a key tap only starts its return at its end.
  // At 1243 it is halfway back.
  pet.state.button_until = 1290;
  const std::array<float, 2> rest{411, 289};
  const struct {
    std::uint64_t now;
    float reach;
  } cases[] = {{1000, 0}, {1095, 1}, {1200, 1}, {1290 - 47, 0.5f}, {1290, 0}};
  for (const auto& c : cases) {
    const PawPose pose = paw_target(pet.state, pet.layout(), 0, c.now, rest, false);
    EXPECT_NEAR(pose.reach, c.reach, 0.02) << c.now;
  }
  const PawPose on = paw_target(pet.state, pet.layout(), 0, 1150, rest, false);
  EXPECT_FLOAT_EQ(on.x, 126);
  EXPECT_FLOAT_EQ(on.y, 329);
  EXPECT_FLOAT_EQ(paw_target(pet.state, pet.layout(), 1, 1150, {502, 289}, false).x, 502);
}

TEST(PetMood, FollowsCoverSleepAndTheTypingLevel) {
  PetState state;
  EXPECT_EQ(pet_mood(state, 100), Mood::kNeutral);
  EXPECT_EQ(pet_mood(state, 20000), Mood::kSleep);
  state.cover_eyes = true;
  // Covering the eyes wins over sleep.
  EXPECT_EQ(pet_mood(state, 20000), Mood::kCover);
  state.cover_eyes = false;

  TypingRhythm& r = state.typing.rhythm;
  note_press(r, 1000);
  EXPECT_EQ(pet_mood(state, 1000), Mood::kTap);
  EXPECT_EQ(pet_mood(state, 2499), Mood::kTap);
  // A single press shows for 1500 ms, up to but not including 2500.
  EXPECT_EQ(pet_mood(state, 2500), Mood::kNeutral);
  note_press(r, 1100);
  note_press(r, 1200);
  // Three quick presses give focus, six a combo and nine the bonus, the highest level.
  EXPECT_EQ(pet_mood(state, 1200), Mood::kFocus);
  for (std::uint64_t t : {1300, 1400, 1500}) note_press(r, t);
  EXPECT_EQ(pet_mood(state, 1500), Mood::kCombo);
  for (std::uint64_t t : {1600, 1700, 1800}) note_press(r, t);
  ASSERT_TRUE(r.frenzy);
  EXPECT_EQ(pet_mood(state, 1800), Mood::kBonus);
  EXPECT_EQ(pet_mood(state, 2999), Mood::kBonus);
  // The bonus ends 1200 ms after the frenzy began at 1800. The press at 1800 is recent enough for
  // a tap mood, yet does not bring one back.
  EXPECT_EQ(pet_mood(state, 3000), Mood::kNeutral);
  note_press(r, 3100);  // more than 300 ms after the frenzy began
  EXPECT_NE(pet_mood(state, 3100), Mood::kNeutral);
  EXPECT_EQ(pet_mood(state, 3100 + 20000), Mood::kSleep);
}

float sum(const MoodWeights& w) {
  return std::accumulate(w.begin(), w.end(), 0.0f);
}

// FaceFade keeps the running fade between calls. Weights 0, 1, 5 and 6 belong to neutral, tap,
// sleep and cover.
TEST(FaceWeights, FadesOverTheNewMoodsTimeAndStartsFromWhatIsShown) {
  FaceFade fade;
  EXPECT_EQ(face_weights(fade, Mood::kNeutral, 0, false)[0], 1);
  MoodWeights w = face_weights(fade, Mood::kSleep, 20000, false);
  EXPECT_EQ(fade.duration, 320u);
  EXPECT_FLOAT_EQ(w[0], 1);
  w = face_weights(fade, Mood::kSleep, 20160, false);
  // 160 of 320 ms is halfway, and the easing is already past the middle there.
  EXPECT_NEAR(w[5], 0.25f / (0.25f * 0.6f + 0.25f), 1e-5);  // e(½) = 0.625
  EXPECT_NEAR(sum(w), 1, 1e-5);
  const MoodWeights shown = w;
  // Changing mood mid-fade starts the next fade from the blend on screen.
  w = face_weights(fade, Mood::kTap, 20160, false);
  EXPECT_EQ(fade.duration, 160u);
  for (std::size_t k = 0; k < kMoodCount; ++k) EXPECT_NEAR(w[k], shown[k], 1e-6) << k;
  // Halfway through the second fade, three faces show at once: neutral and sleep from the
  // broken-off fade, and tap coming in.
  w = face_weights(fade, Mood::kTap, 20240, false);
  EXPECT_GT(w[0], 0);
  EXPECT_GT(w[5], 0);
  EXPECT_GT(w[1], 0);
  EXPECT_NEAR(sum(w), 1, 1e-5);
  w = face_weights(fade, Mood::kTap, 20320, false);
  // At the end the weight is exactly 1, and a duration of 0 marks that no fade is running.
  EXPECT_EQ(w[1], 1);
  EXPECT_EQ(fade.duration, 0u);
  // Reduced motion switches at once.
  w = face_weights(fade, Mood::kCover, 20330, true);
  EXPECT_EQ(w[6], 1);
  EXPECT_EQ(fade.duration, 0u);
}

TEST(ExpirePetState, DropsTheBubbleAndTheHintOnTime) {
  PetState state;
  state.shortcut_label = PetBubble{.text = "Ctrl+C", .until = 500};
  state.gesture_hint = GestureHint{};
  state.hint_at = 100;
  expire_pet_state(state, 499);
  EXPECT_TRUE(state.shortcut_label);
  // The bubble goes at its own end time, while the hint goes 1050 ms after it appeared: 100 + 1050
  // = 1150.
  expire_pet_state(state, 500);
  EXPECT_FALSE(state.shortcut_label);
  expire_pet_state(state, 1149);
  EXPECT_TRUE(state.gesture_hint);
  expire_pet_state(state, 1150);
  EXPECT_FALSE(state.gesture_hint);
}

}  // namespace
}  // namespace tw::labs
