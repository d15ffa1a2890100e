// The desktop pet's picture: everything that does not move (pad, mouse,
// board skin, cap faces, the character's back) drawn once into a static
// layer with the legends as text items, then each frame the pet, the lit
// keys, the paws and the overlays on a copy of it. Labs thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/base/error/error.h"
#include "core/config/config/labs_settings.h"
#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/pet/paws.h"
#include "labs/pet/vector_pet.h"
#include "labs/render/draw.h"
#include "labs/render/frame.h"
#include "labs/render/typing/typing.h"
#include "labs/runtime/legends.h"

namespace tw::labs {

struct LabsScene {
  std::vector<raster::Pixel> static_layer;  // width × height, premultiplied 0xAARRGGBB
  Surface working;
  SceneFrame frame;
  std::variant<VectorPet, TypingRecord> pet;
  const Manifest* manifest = nullptr;
  const Part* character = nullptr;
  Layout layout;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t static_text_count = 0;
  double scale = 0;
};

// What one frame reacts to besides the runtime's pet state.
struct FrameFlags {
  bool blink = false;
  bool reduced_motion = false;
  bool moving = false;
};

// s = W / 920 and H = ceil(454 s). Ids the manifest lacks take the list's
// first entry. W of 0 or above 0x1FFFFFFF, an empty manifest list, a skin
// with too few colours or a character without its layers is an error.
[[nodiscard]] Result<LabsScene> build_scene(const config::PetSettings& pet, const Layouts& layouts,
                                            const Layout& layout, std::uint32_t width,
                                            const Legends& legends, const Manifest& manifest);

// Draws the frame for `state` at `now` into scene.frame.
void render_pet_frame(LabsScene& scene, const PetState& state, std::uint64_t now, FrameFlags flags);

// The bare scene with the pet in its neutral pose, after a reset.
void rerender_scene(LabsScene& scene);

// Whether the pet's picture would change at `now`.
bool pet_needs_frame(const LabsScene& scene, const PetState& state, std::uint64_t now,
                     bool reduced_motion);

// Where the gesture trail's points lie for the hint: from `tip`, one step
// of 49 per arrow until the first other code point, at most 16 steps, and
// (unless motion is reduced) one more step every 70 ms since `hint_at`.
std::vector<raster::PointD> hint_trail(const GestureHint& hint, std::array<float, 2> tip,
                                       std::uint64_t hint_at, std::uint64_t now,
                                       bool reduced_motion);

}  // namespace tw::labs
