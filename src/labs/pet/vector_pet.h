// The nine vector characters' moving pieces: the paw picture and the seven
// faces rendered at the scene's size once, then each frame the face of the
// mood (cross-faded) and two stroked arms ending in paws. Labs thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/base/error/error.h"
#include "core/shell/raster/pixel.h"
#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/pet/paws.h"
#include "labs/render/draw.h"

namespace tw::labs {

struct Picture {
  std::vector<raster::Pixel> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct VectorPet {
  Picture paw;                            // ceil(72 s) × ceil(60 s)
  std::array<Picture, kMoodCount> faces;  // ceil(300 s) × ceil(200 s) each
  Picture blend;                          // a face-sized image for cross-fades
  FaceFade fade;
  std::array<std::int32_t, 2> face_at{};  // output pixels of the faces' top-left corner
};

// Renders the character's paw (second layer) and face strip (fifth layer) at
// scale `s`. A character without five layers is an error.
[[nodiscard]] Result<VectorPet> build_vector_pet(const Part& character, double s);

// Sets every pixel of `picture` transparent.
void clear_picture(Picture& picture);
// Adds `source`'s light, times `opacity`, into `target` with its top-left
// corner at (x, y) of `target` ("plus").
void add_picture(Picture& target, const Picture& source, double x, double y, double opacity);

// Draws `picture` at full size under `transform`, with `opacity`, adding its
// light to what is there ("plus") or over it.
void draw_picture(Surface& surface, const Picture& picture, const Affine& transform, double opacity,
                  bool plus, ImageFilter filter);

// The face of the current mood at the face position; a blink shows the
// neutral face with its eyes shut.
void draw_vector_pet_face(VectorPet& pet, Surface& layer, const PetState& state, std::uint64_t now,
                          bool blink, bool reduced_motion);

// Left arm, then right: each a curve from its shoulder to its paw target
// (or the eyes while covering them), drawn in outline, shade and coat, with
// the paw picture at its end.
void draw_vector_arms(const VectorPet& pet, Surface& layer, const Part& character,
                      const Manifest& manifest, const PetState& state, const Layout& layout,
                      std::uint64_t now, bool reduced_motion, double s);

// Whether the face would change: a fade runs or the mood moved on.
bool vector_pet_needs_frame(const VectorPet& pet, const PetState& state, std::uint64_t now);

}  // namespace tw::labs
