#include "labs/render/typing/typing.h"

#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "labs/render/scene.h"

namespace tw::labs {
namespace {

const Manifest& manifest() {
  return **built_in_manifest();
}

TypingRecord record_of(std::string_view id, double s) {
  auto record = build_typing_record(*find_part(manifest().characters, id), manifest().anchors, s);
  EXPECT_TRUE(record) << id;
  return std::move(*record);
}

TEST(TypingRecord, PortraitsMeetTheBoardAtTheSceneScale) {
  const TypingRecord claude = record_of("claude", 0.5);
  for (const Picture& portrait : claude.portraits) EXPECT_EQ(portrait.height, 157);
  EXPECT_EQ(claude.portraits[0].width, 180);  // ceil(160 × 157 / 140)
  EXPECT_EQ(claude.blend.width, 224);
  EXPECT_TRUE(claude.reach.has_value());
  EXPECT_FALSE(record_of("gemini", 0.5).reach.has_value());
}

TEST(TypingRecord, TheLeanLimitsKeepEveryPortraitOnTheCanvas) {
  for (const Part& part : manifest().characters) {
    if (!part.moods) continue;
    const TypingRecord r = record_of(part.id, 0.5);
    ASSERT_LT(r.lean_lo, r.lean_hi) << part.id;
    const auto inside = [&](float lean) {
      for (std::size_t k = 0; k < kMoodCount; ++k) {
        const double half = r.portraits[k].width / r.scale / 2;
        if (r.positions[k] + lean - half < 1 || r.positions[k] + lean + half > 919) return false;
      }
      return true;
    };
    EXPECT_TRUE(inside(r.lean_lo)) << part.id;
    EXPECT_TRUE(inside(r.lean_hi)) << part.id;
    EXPECT_FALSE(inside(r.lean_lo - 1)) << part.id;
    EXPECT_FALSE(inside(r.lean_hi + 1)) << part.id;
  }
}

TEST(TypingRecord, APictureThatDoesNotDecodeIsNamed) {
  Part broken = *find_part(manifest().characters, "gemini");
  broken.layers[0] = "characters/ai/none.png";
  auto record = build_typing_record(broken, manifest().anchors, 0.5);
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().text(), "mood sheet");
  broken = *find_part(manifest().characters, "claude");
  broken.moods->reach = "characters/ai/none.png";
  EXPECT_EQ(build_typing_record(broken, manifest().anchors, 0.5).error().text(), "reach sheet");
  broken = *find_part(manifest().characters, "gemini");
  broken.moods->cover = "mouse/milk.svg";
  EXPECT_EQ(build_typing_record(broken, manifest().anchors, 0.5).error().text(), "covered eyes");
  broken = *find_part(manifest().characters, "gemini");
  broken.moods->tap = {400, 100, 200, 200};  // leaves the 490 × 220 sheet
  EXPECT_NE(
      build_typing_record(broken, manifest().anchors, 0.5).error().text().find("portrait tile"),
      std::string::npos);
}

TEST(BaseLean, FollowsTheReachingPawWithinItsLimits) {
  const PawPose left_rest{411, 289, 0}, right_rest{502, 289, 0};
  EXPECT_FLOAT_EQ(base_lean(left_rest, right_rest, false), 0);
  // Left paw 100 px left of its home column: 0.36 × −100 pulled to −59.
  EXPECT_FLOAT_EQ(base_lean({299, 340, 1}, right_rest, false), -59);
  // Right paw 50 px left of its column: 0.7 × −50, within −91 … −9.
  EXPECT_FLOAT_EQ(base_lean(left_rest, {463, 340, 1}, false), -35);
  // Both out, more than 82 px apart: the leading side alone; else the mean.
  const PawPose far_left{299, 340, 1}, far_right{613, 340, 1};
  EXPECT_FLOAT_EQ(base_lean(far_left, far_right, false), -59);
  EXPECT_FLOAT_EQ(base_lean(far_left, far_right, true), base_lean(left_rest, far_right, false));
  EXPECT_FLOAT_EQ(base_lean({409, 340, 1}, {503, 340, 1}, true), (10 - 10) / 2.0f);
}

TEST(ArmTargets, RestingArmsEndHomeAndFarPawsAreLetGo) {
  const PawPose left_rest{411, 289, 0}, right_rest{502, 289, 0};
  ArmTargets arms = arm_targets(left_rest, right_rest, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(arms.targets[0][0], 411);
  EXPECT_FLOAT_EQ(arms.targets[0][1], 314);
  EXPECT_FLOAT_EQ(arms.targets[1][0], 502);
  EXPECT_FLOAT_EQ(arms.targets[1][1], 314);
  // A paw 30 px from its home column is followed onto its key (25 px below it).
  arms = arm_targets({369, 340, 1}, right_rest, 0, 1, 0, 0);
  EXPECT_FLOAT_EQ(arms.targets[0][0], 369);
  EXPECT_FLOAT_EQ(arms.targets[0][1], 365);
  // 76 px or more away: the arm goes back to rest although the paw reaches.
  arms = arm_targets({323, 340, 1}, right_rest, 0, 1, 0, 0);
  EXPECT_FLOAT_EQ(arms.targets[0][0], 411);
  EXPECT_FLOAT_EQ(arms.targets[0][1], 314);
}

TEST(DrawTypingPet, DrawsTheSpriteAndASparkleOnAClick) {
  const Layouts& layouts = **built_in_layouts();
  const Layout& board = layouts.layouts.find("tkl-ansi")->second;
  for (std::string_view id : {"claude", "gemini"}) {
    config::PetSettings pet;
    pet.character = std::string(id);
    auto scene = build_scene(pet, layouts, board, 920, {}, manifest());
    ASSERT_TRUE(scene) << id;
    // Typing with both paws home: no lean, the portrait on its centre column.
    PetState typing;
    note_press(typing.typing.rhythm, 1000);
    typing.typing.rhythm.last_press = 1000;
    render_pet_frame(*scene, typing, 1000, {});
    const auto at = [&](int x, int y) { return scene->frame.pixels[y * 920 + x]; };
    const int cx = static_cast<int>(find_part(manifest().characters, id)->moods->center_x);
    EXPECT_EQ(raster::alpha_of(at(cx, 250)), 255) << id;
    EXPECT_NE(at(cx, 250), scene->static_layer[250 * 920 + cx]) << id;
    // A click sends the left paw to the mouse, the pet leaning after it.
    PetState state;
    state.typing.rhythm.last_press = 1000;
    state.button_until = 1290;
    render_pet_frame(*scene, state, 1100, {});
    // The sparkle's fill at the click point.
    EXPECT_EQ(at(126, 334), 0xFFFFF4ACu) << id;
    // The click's busy face fades in, then out again, then nothing changes.
    EXPECT_TRUE(pet_needs_frame(*scene, state, 1100, false)) << id;
    render_pet_frame(*scene, state, 1600, {});
    render_pet_frame(*scene, state, 3100, {});
    EXPECT_FALSE(pet_needs_frame(*scene, state, 3100, false)) << id;
  }
}

}  // namespace
}  // namespace tw::labs
