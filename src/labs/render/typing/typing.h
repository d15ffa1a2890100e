// The sprite characters' typing animation: portraits cut from the mood
// sheet once per scene, then each frame the mood's portrait (cross-faded),
// leaning towards the keys the paws reach, two arm sprites from the
// shoulders to the paw targets, and a sparkle on the mouse while clicking.
// Labs thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/base/error/error.h"
#include "core/shell/png/png.h"
#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/pet/paws.h"
#include "labs/pet/vector_pet.h"
#include "labs/render/draw.h"

namespace tw::labs {

struct ArmSprite {
  Picture picture;
  std::array<float, 2> shoulder{};  // sprite pixels from its top-left corner
  std::array<float, 2> hand{};
};

struct TypingRecord {
  Picture blend;                              // ceil(448 s) × the base portrait's height
  std::array<Picture, kMoodCount> portraits;  // base, tap, focus, combo, bonus, sleep, cover
  std::array<ArmSprite, 2> arms;
  Picture extension;       // the top 50 rows of the first arm rectangle
  float extension_x0 = 0;  // its axis runs from (x0, 21) to (x0, 46)
  std::optional<std::array<png::Image, 4>> reach;
  std::array<float, kMoodCount> positions{};  // canvas x of each portrait's centre
  // The portrait's shift range: lo = max over portraits k of
  // (w_k / 2 + 1 − pos_k), hi = min over k of (920 − w_k / 2 − 1 − pos_k),
  // w_k the portrait's width in canvas pixels; the arms are not counted.
  float lean_lo = 0;
  float lean_hi = 0;
  FaceFade fade;
  float center_x = 0;
  double scale = 0;
};

// Cuts, cleans and scales the character's pictures for scale `s`. Errors
// name the picture: "mood sheet", "reach sheet", "covered eyes" or
// "portrait tile".
[[nodiscard]] Result<TypingRecord> build_typing_record(const Part& character,
                                                       const Anchors& anchors, double s);

// Step 4 of a pet frame for a sprite character.
void draw_typing_pet(TypingRecord& record, Surface& layer, const PetState& state,
                     const Layout& layout, std::uint64_t now, bool reduced_motion);

// The portraits at their positions shifted by `lean`, `dip` lower; a single
// whole weight draws that portrait alone, else the weighted ones are added
// up and the sum sinks by up to 12 px mid-fade.
void draw_portrait(TypingRecord& record, Surface& layer, const MoodWeights& weights, float lean,
                   float dip);

// The two arm sprites from the shoulders (shifted by `shifts`, `dip` lower)
// to the targets (canvas), with `opacity`.
void draw_sprite_arms(const TypingRecord& record, Surface& layer,
                      const std::array<std::array<float, 2>, 2>& targets,
                      const std::array<float, 2>& shifts, float dip, float opacity);

// A four-pointed star around `point` (canvas), scaled by `s`.
void click_sparkle(Surface& layer, std::array<float, 2> point, double s);

// The portrait's lean before weighting: each reaching paw pulls it towards
// its side (a one-arm lean stays within 41 px of the paw's offset); with
// both paws out and more than 82 px apart the side that moved last wins.
float base_lean(const PawPose& left, const PawPose& right, bool right_leads);

struct ArmTargets {
  std::array<std::array<float, 2>, 2> targets{};  // where each arm ends (canvas)
  std::array<float, 2> shifts{};                  // each shoulder's shift
};

// A reaching arm follows the unweighted lean and its paw while that stays
// within 41 px of the leaning home column (fading out by 76 px); a resting
// one follows the portrait and ends at its home point, `weight` × `sink`
// lower.
ArmTargets arm_targets(const PawPose& left, const PawPose& right, float lean, float weight,
                       float portrait_lean, float sink);

// The mood the sprite shows: a click makes neutral look busy.
Mood sprite_mood(const PetState& state, std::uint64_t now, bool reduced_motion);

}  // namespace tw::labs
