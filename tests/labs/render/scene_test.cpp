/*
 * Builds whole scenes and checks them by sampling single pixels and text entries. Positions are in
 * canvas units, 920 across, and pixel() multiplies them by the scene's scale, so one set of
 * coordinates serves several output widths. scene_of() supplies a scene, cap_at() finds a key on
 * it, and render_pet_frame() then changes that scene in place for a given state and time, so a
 * frame has to be read before the next one is rendered.
 */
#include "labs/render/scene.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "labs/pet/board.h"

namespace tw::labs {
namespace {

const Layouts& layouts() {
  return **built_in_layouts();
}
const Manifest& manifest() {
  return **built_in_manifest();
}
const Layout& layout(std::string_view name) {
  return layouts().layouts.find(name)->second;
}

struct CapAt {
  double x, y;  // canvas centre
  double left, top;
};

// Layout positions are in key units; dividing the board's bounds by its size in units gives canvas
// units per key unit, separately for each axis. An unknown code records a failure and yields
// zeros, so the calling test still runs on.
CapAt cap_at(const Layout& l, std::string_view code) {
  const auto [bx, by, bw, bh] = l.bounds;
  for (const Cap& cap : l.keys) {
    if (cap.code != code) continue;
    const double kx = bw / l.units[0], ky = bh / l.units[1];
    return {bx + (cap.x + cap.width / 2) * kx, by + (cap.y + cap.height / 2) * ky, bx + cap.x * kx,
            by + cap.y * ky};
  }
  ADD_FAILURE() << code;
  return {};
}

// Truncates to the pixel holding the point, then indexes row by row. At width 460 the scale is
// 0.5, so (760, 130) is column 380 of row 65, index 65 × 460 + 380 = 30280. The point must lie on
// the canvas.
raster::Pixel pixel(const LabsScene& scene, double canvas_x, double canvas_y) {
  const auto x = static_cast<std::size_t>(canvas_x * scene.scale);
  const auto y = static_cast<std::size_t>(canvas_y * scene.scale);
  return scene.frame.pixels[y * scene.width + x];
}

LabsScene scene_of(config::PetSettings pet, std::string_view board, std::uint32_t width,
                   const Legends& legends = {}) {
  auto scene = build_scene(pet, layouts(), layout(board), width, legends, manifest());
  EXPECT_TRUE(scene) << scene.error().text();
  return std::move(*scene);
}

TEST(BuildScene, SizesTheOutputByTheWidth) {
  for (const auto& [w, h] : {std::pair{460u, 227u}, {920u, 454u}, {230u, 114u}}) {
    const LabsScene scene = scene_of({}, "tkl-ansi", w);
    EXPECT_EQ(scene.height, h);
    EXPECT_EQ(scene.frame.pixels.size(), std::size_t{w} * h);
    EXPECT_DOUBLE_EQ(scene.scale, w / 920.0);
  }
  for (std::uint32_t bad : {0u, 0x20000000u}) {
    EXPECT_FALSE(build_scene({}, layouts(), layout("tkl-ansi"), bad, {}, manifest())) << bad;
  }
}

TEST(BuildScene, EveryCharacterAndSkinBuildsAtEveryWidth) {
  config::PetSettings pet;
  for (const Part& character : manifest().characters) {
    pet.character = character.id;
    for (std::uint32_t w : {230u, 322u, 460u}) {
      auto scene = build_scene(pet, layouts(), layout("tkl-ansi"), w, {}, manifest());
      // Has to end the test on failure, because the pixel check below dereferences the scene.
      ASSERT_TRUE(scene) << character.id << " " << w << ": " << scene.error().text();
      // The vector characters' backs are drawn above the board.
      if (!character.moods) {
        EXPECT_NE(pixel(*scene, 370, 200), 0u) << character.id;
      }
    }
  }
  // Every pairing, so a character whose pieces only go wrong over one
  // skin's plate still fails here.
  for (const Part& character : manifest().characters) {
    pet.character = character.id;
    for (const Part& skin : manifest().board) {
      pet.board = skin.id;
      auto scene = build_scene(pet, layouts(), layout("100-iso"), 230, {}, manifest());
      EXPECT_TRUE(scene) << character.id << " on " << skin.id << ": " << scene.error().text();
    }
  }
}

TEST(BuildScene, IdsTheManifestLacksTakeTheFirstEntry) {
  config::PetSettings unknown;
  unknown.character = "nobody";
  unknown.board = "Sky";
  unknown.pad = "";
  unknown.mouse = "mouse";
  config::PetSettings first;
  first.character = manifest().characters.front().id;
  first.board = manifest().board.front().id;
  first.pad = manifest().pad.front().id;
  first.mouse = manifest().mouse.front().id;
  EXPECT_EQ(scene_of(unknown, "tkl-ansi", 322).frame.pixels,
            scene_of(first, "tkl-ansi", 322).frame.pixels);
  // Control case: another pad must change the frame, or the equality above would prove nothing. It
  // needs a manifest with at least two pads.
  config::PetSettings other = first;
  other.pad = manifest().pad.back().id;
  EXPECT_NE(scene_of(other, "tkl-ansi", 322).frame.pixels,
            scene_of(first, "tkl-ansi", 322).frame.pixels);
}

// The plate's right edge stays at 889 and its width is the board's plus 22: 610 + 22 = 632 puts
// the left edge at 257, 545 + 22 = 567 puts it at 322.
TEST(BuildScene, StretchesTheSkinAboutItsRightEdge) {
  config::PetSettings pet;
  // With the pad and mouse hidden, points just outside the plate are fully transparent, which the
  // checks for 0 depend on.
  pet.show_pad = false;
  pet.show_mouse = false;
  pet.character = "claude";                // no back drawing over the plate's corners
  const std::uint32_t plate = 0xFF303E63;  // "sky" colour 0
  // tkl (610 wide): the plate spans 257 … 889; 60 (545 wide): 889 − 567 … 889.
  const struct {
    std::string_view board;
    double left;
  } cases[] = {{"tkl-ansi", 257}, {"60-ansi", 889 - 567}};
  for (const auto& c : cases) {
    const LabsScene scene = scene_of(pet, c.board, 920);
    EXPECT_EQ(pixel(scene, c.left + 20, 312), plate) << c.board;
    EXPECT_EQ(pixel(scene, c.left - 3, 340), 0u) << c.board;
    EXPECT_EQ(pixel(scene, 884, 340), plate) << c.board;
    EXPECT_EQ(pixel(scene, 892, 340), 0u) << c.board;
  }
}

TEST(BuildScene, ColoursCapsByKindAndDropsLegendsTooLongToRead) {
  const LabsScene scene = scene_of({}, "tkl-ansi", 920);
  const Layout& l = layout("tkl-ansi");
  const struct {
    std::string_view code;
    raster::Pixel colour;
  } caps[] = {{"KeyA", 0xFFFBF8EF},
              {"Digit1", 0xFFFBF8EF},
              {"Comma", 0xFFC4E4FB},
              {"ShiftLeft", 0xFFC4E4FB},
              {"Escape", 0xFFFFAB57}};
  for (const auto& c : caps) {
    const CapAt at = cap_at(l, c.code);
    EXPECT_EQ(pixel(scene, at.left + 4, at.top + 4), c.colour) << c.code;
  }
  // Before the first render_pet_frame() the text list holds static legends only. Text colours
  // carry no alpha byte; opacity is a separate field.
  ASSERT_EQ(scene.frame.static_text_count, scene.frame.texts.size());
  for (const SceneText& text : scene.frame.texts) EXPECT_EQ(text.colour, 0x1E3551u) << text.text;
  // A 10-character legend on a one-unit cap is too small to read.
  const LabsScene long_legend = scene_of({}, "tkl-ansi", 920, {{"KeyQ", "ABCDEFGHIJ"}});
  EXPECT_EQ(long_legend.frame.texts.size() + 1, scene.frame.texts.size());
  const LabsScene short_legend = scene_of({}, "tkl-ansi", 920, {{"KeyQ", "Ф"}});
  EXPECT_EQ(short_legend.frame.texts.size(), scene.frame.texts.size());
}

TEST(BuildScene, TheIsoEnterIsAnLWithItsLegendInTheMiddleOfItsBox) {
  const LabsScene scene = scene_of({}, "60-iso", 920);
  const Layout& l = layout("60-iso");
  const CapAt enter = cap_at(l, "Enter");  // 1.5 × 2 units
  // The whole box, notch included. The notch is on the left, so w / 6, a quarter of a unit in,
  // falls inside it near the bottom edge.
  const double w = 1.5 * l.bounds[2] / l.units[0], h = 2 * l.bounds[3] / l.units[1];
  const raster::Pixel top_left = pixel(scene, enter.left + 3, enter.top + 3);
  EXPECT_EQ(top_left, 0xFFC4E4FB);
  EXPECT_EQ(pixel(scene, enter.left + w - 3, enter.top + h - 3), top_left);
  // The notch at the lower left is not part of the cap.
  EXPECT_NE(pixel(scene, enter.left + w / 6, enter.top + h - 3), top_left);
  const auto legend = std::ranges::find_if(scene.frame.texts, [&](const SceneText& t) {
    return t.x == static_cast<int>(enter.left + w / 2) &&
           t.y == static_cast<int>(enter.top + h / 2);
  });
  EXPECT_NE(legend, scene.frame.texts.end());
}

// Matches a legend by the truncated pixel position of its cap's centre. Only the first
// static_text_count entries are searched, so a bubble or badge appended after them cannot match.
// The pointer refers into the scene's own list, so look it up again after each render.
const SceneText* text_at(const LabsScene& scene, const CapAt& at) {
  for (std::uint32_t i = 0; i < scene.static_text_count; ++i) {
    const SceneText& t = scene.frame.texts[i];
    if (t.x == static_cast<int>(at.x * scene.scale) &&
        t.y == static_cast<int>(at.y * scene.scale)) {
      return &t;
    }
  }
  return nullptr;
}

TEST(RenderPetFrame, LightsTappedKeysAndHidesLegendsUnderAPaw) {
  LabsScene scene = scene_of({}, "tkl-ansi", 920);
  const Layout& l = layout("tkl-ansi");
  PetState state;
  config::PetSettings pet;
  // The tap is stamped 1000 and the renders are timed from it: 0 ms for the lit key, 200 ms for
  // the paw's arrival, 8200 ms for its return.
  ASSERT_TRUE(
      key_tap(state, layouts(), 1000, pet, false, "KeyJ", KeyWord::make(0, 0, false, true, false)));
  // The key lights at once; its legend shows on the lit face.
  render_pet_frame(scene, state, 1000, {});
  const CapAt j = cap_at(l, "KeyJ");
  EXPECT_EQ(pixel(scene, j.left + 3, j.top + 3), 0xFF18C8FF);
  const SceneText* lit = text_at(scene, j);
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->alpha, 255);
  // Arrived, the paw rests 25 px above KeyJ's centre, over the key above it.
  render_pet_frame(scene, state, 1200, {});
  EXPECT_EQ(pixel(scene, j.left + 29, j.top + 14), 0xFF18C8FF);  // below the paw
  // A covered legend stays in the list with alpha 0 instead of being removed, so static_text_count
  // still holds.
  const SceneText* covered = text_at(scene, cap_at(l, "KeyU"));
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(covered->alpha, 0);
  const SceneText* far = text_at(scene, cap_at(l, "KeyA"));
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->alpha, 255);
  // Once the paw is home the key goes dark again and every legend shows.
  render_pet_frame(scene, state, 1000 + 8000 + 200, {});
  EXPECT_EQ(pixel(scene, j.left + 3, j.top + 3), 0xFFFBF8EF);
  EXPECT_EQ(text_at(scene, cap_at(l, "KeyU"))->alpha, 255);
  EXPECT_EQ(scene.frame.texts.size(), scene.static_text_count);
}

// Of these rows only claude with full motion sends the bubble to x = 160; reduced motion or the
// other character leaves it at 760. At width 920 text positions equal canvas positions.
TEST(RenderPetFrame, MovesTheBubbleAwayFromASpritesReachingPaw) {
  PetState state;
  state.shortcut_label = PetBubble{.text = "Ctrl+P", .code = "KeyP", .until = 9999};
  const struct {
    std::string_view character;
    bool reduced;
    int text_x;
  } cases[] = {{"claude", false, 160}, {"claude", true, 760}, {"niangao-cat", false, 760}};
  for (const auto& c : cases) {
    config::PetSettings pet;
    pet.character = std::string(c.character);
    LabsScene scene = scene_of(pet, "tkl-ansi", 920);
    render_pet_frame(scene, state, 0, {.reduced_motion = c.reduced});
    // The bubble is appended after the static legends, so back() is the bubble only once this
    // count holds.
    ASSERT_EQ(scene.frame.texts.size(), scene.static_text_count + 1) << c.character;
    EXPECT_EQ(scene.frame.texts.back().x, c.text_x) << c.character << " " << c.reduced;
    EXPECT_EQ(scene.frame.texts.back().text, "Ctrl+P");
  }
}

// The badge is one extra text plus a filled area, and both last for that frame only:
// rerender_scene() draws the scene again without them.
TEST(RenderPetFrame, ShowsTheMoveBadgeAndRerendersBare) {
  LabsScene scene = scene_of({}, "tkl-ansi", 460);
  PetState state;
  render_pet_frame(scene, state, 0, {.moving = true});
  ASSERT_EQ(scene.frame.texts.size(), scene.static_text_count + 1);
  EXPECT_EQ(scene.frame.texts.back().text, "\u2725");
  EXPECT_EQ(pixel(scene, 760, 130), 0xFF166384);
  rerender_scene(scene);
  EXPECT_EQ(scene.frame.texts.size(), scene.static_text_count);
  EXPECT_NE(pixel(scene, 760, 130), 0xFF166384);
}

// The trail begins with the tip and adds one point per arrow shown, elapsed / 70 + 1 of them: 69
// ms gives one arrow, 70 ms two. A straight arrow moves 49 units, so 592 + 49 = 641 and 190 + 49 =
// 239. Passing true shows the full trail at once.
TEST(HintTrail, GrowsEvery70MsAndStopsAtTheFirstNonArrow) {
  GestureHint hint;
  hint.glyph[0] = U'\u2192';
  hint.glyph[1] = U'\u2193';
  const std::array<float, 2> tip{592, 190};
  EXPECT_EQ(hint_trail(hint, tip, 5000, 5000, false).size(), 2u);
  EXPECT_EQ(hint_trail(hint, tip, 5000, 5069, false).size(), 2u);
  const auto both = hint_trail(hint, tip, 5000, 5070, false);
  ASSERT_EQ(both.size(), 3u);
  EXPECT_DOUBLE_EQ(both[1].x, 641);
  EXPECT_DOUBLE_EQ(both[2].y, 239);
  EXPECT_EQ(hint_trail(hint, tip, 5000, 5000, true).size(), 3u);
  EXPECT_EQ(hint_trail(hint, tip, 5000, 4000, false).size(), 2u);  // early clock: 0 elapsed
  // Clamped to the area above the board; 16 steps at most.
  hint.glyph.fill(U'\u2198');
  const auto long_trail = hint_trail(hint, tip, 0, 0, true);
  EXPECT_EQ(long_trail.size(), 17u);
  EXPECT_DOUBLE_EQ(long_trail.back().x, 910);
  EXPECT_DOUBLE_EQ(long_trail.back().y, 293);
  // The arrows after the x are ignored, leaving the tip and the first arrow.
  hint.glyph[1] = U'x';
  EXPECT_EQ(hint_trail(hint, tip, 0, 0, true).size(), 2u);
}

}  // namespace
}  // namespace tw::labs
