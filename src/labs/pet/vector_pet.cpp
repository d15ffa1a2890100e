/*
 * Draws the vector character with cairo: seven pre-rendered faces and two stroked arms with paw
 * pictures. build_vector_pet renders the SVG layers once at scale s into pictures that the draw
 * functions reuse, so a new scale needs a new pet. draw_vector_pet_face advances pet.fade, and
 * draw_vector_arms reads that fade from a copy, so the face must be drawn first for the arms to
 * match it in the same frame. vector_pet_needs_frame compares the same fade with the current mood
 * to tell whether the face still has to change.
 */
#include "labs/pet/vector_pet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "labs/builtin/assets.h"
#include "labs/render/frame.h"

namespace tw::labs {

namespace {

constexpr std::uint32_t kArmOutline = 0x1D2C53;
// The same point as the click point paw_target uses in paws.cpp; change both together.
constexpr std::array<float, 2> kClickPoint{126, 329};
constexpr double kPawTurn = 2.6179938;  // 150°

Picture blank(std::int32_t w, std::int32_t h) {
  return {std::vector<raster::Pixel>(static_cast<std::size_t>(w) * h, 0), w, h};
}

}  // namespace

void clear_picture(Picture& picture) {
  std::ranges::fill(picture.pixels, 0);
}

void add_picture(Picture& target, const Picture& source, double x, double y, double opacity) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.pixels.data()), CAIRO_FORMAT_ARGB32, target.width,
      target.height, target.width * 4);
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<raster::Pixel*>(source.pixels.data())),
      CAIRO_FORMAT_ARGB32, source.width, source.height, source.width * 4);
  cairo_t* cr = cairo_create(surface);
  // Weighted faces are summed, so two opaque ones at 0.375 and 0.625 give alpha 1; painting the
  // second over the first would leave 0.625 + 0.375 * 0.375, about 0.77.
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_set_source_surface(cr, image, x, y);
  cairo_paint_with_alpha(cr, opacity);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

void draw_picture(Surface& surface, const Picture& picture, const Affine& transform, double opacity,
                  bool plus, ImageFilter filter) {
  if (picture.width < 1 || picture.height < 1 || opacity <= 0) return;
  cairo_t* cr = surface.context();
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<raster::Pixel*>(picture.pixels.data())),
      CAIRO_FORMAT_ARGB32, picture.width, picture.height, picture.width * 4);
  cairo_save(cr);
  cairo_matrix_t m;
  cairo_matrix_init(&m, transform.xx, transform.yx, transform.xy, transform.yy, transform.x0,
                    transform.y0);
  // Replaces whatever transform the context had. It must precede the source, because cairo ties a
  // source pattern to the user space in force when it is set.
  cairo_set_matrix(cr, &m);
  cairo_set_operator(cr, plus ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), filter == ImageFilter::kNearest
                                                     ? CAIRO_FILTER_NEAREST
                                                     : CAIRO_FILTER_BILINEAR);
  cairo_rectangle(cr, 0, 0, picture.width, picture.height);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, std::min(opacity, 1.0));
  // Restoring drops the context's reference to the image, so the destroy below lets go of the
  // picture's pixels.
  cairo_restore(cr);
  cairo_surface_destroy(image);
  surface.recover();
}

Result<VectorPet> build_vector_pet(const Part& character, double s) {
  if (character.layers.size() < 5) {
    return fail(ErrorCode::kInternal, "vector character " + character.id);
  }
  VectorPet pet;
  pet.paw = blank(static_cast<std::int32_t>(std::ceil(72 * s)),
                  static_cast<std::int32_t>(std::ceil(60 * s)));
  draw_svg_asset({pet.paw.pixels, pet.paw.width, pet.paw.height}, character.layers[1],
                 {.xx = s, .yy = s});
  const auto cell_w = static_cast<std::int32_t>(std::ceil(300 * s));
  const auto cell_h = static_cast<std::int32_t>(std::ceil(200 * s));
  Picture strip = blank(7 * cell_w, cell_h);
  // Scaled to the rounded cell, not by s, to keep the faces on cell borders. At s = 1.111 a cell
  // is 333.3 wide, rounded up to 334; scaled by s, the seventh face would start at 1999.8 while
  // the copy below reads from 2004.
  draw_svg_asset({strip.pixels, strip.width, strip.height}, character.layers[4],
                 {.xx = cell_w / 300.0, .yy = cell_h / 200.0});
  // Cell k becomes the face of mood k, so the strip must follow the order of the Mood enum.
  for (std::size_t k = 0; k < kMoodCount; ++k) {
    Picture& face = pet.faces[k] = blank(cell_w, cell_h);
    for (std::int32_t y = 0; y < cell_h; ++y) {
      const auto row = strip.pixels.begin() + static_cast<std::ptrdiff_t>(y) * strip.width +
                       static_cast<std::ptrdiff_t>(k) * cell_w;
      std::copy(row, row + cell_w, face.pixels.begin() + static_cast<std::ptrdiff_t>(y) * cell_w);
    }
  }
  pet.blend = blank(cell_w, cell_h);
  pet.face_at = {static_cast<std::int32_t>(std::lround(220 * s)),
                 static_cast<std::int32_t>(std::lround(70 * s))};
  return pet;
}

void draw_vector_pet_face(VectorPet& pet, Surface& layer, const PetState& state, std::uint64_t now,
                          bool blink, bool reduced_motion) {
  const MoodWeights w = face_weights(pet.fade, pet_mood(state, now), now, reduced_motion);
  const Affine at{.x0 = static_cast<double>(pet.face_at[0]),
                  .y0 = static_cast<double>(pet.face_at[1])};
  const auto whole = std::ranges::find_if(w, [](float v) { return v >= 1; });
  if (whole != w.end()) {
    auto k = static_cast<std::size_t>(whole - w.begin());
    // A blink borrows the cover picture without touching the fade, so the arms stay down.
    if (k == 0 && blink && !reduced_motion) k = static_cast<std::size_t>(Mood::kCover);
    draw_picture(layer, pet.faces[k], at, 1, false, ImageFilter::kNearest);
    return;
  }
  // add_picture accumulates, so the previous frame's mix has to go first.
  clear_picture(pet.blend);
  for (std::size_t k = 0; k < kMoodCount; ++k) {
    if (w[k] > 0) add_picture(pet.blend, pet.faces[k], 0, 0, w[k]);
  }
  draw_picture(layer, pet.blend, at, 1, false, ImageFilter::kNearest);
}

void draw_vector_arms(const VectorPet& pet, Surface& layer, const Part& character,
                      const Manifest& manifest, const PetState& state, const Layout& layout,
                      std::uint64_t now, bool reduced_motion, double s) {
  // The covering face's weight as shown now: the arms follow its fade.
  FaceFade probe = pet.fade;
  // Index 6 is Mood::kCover. Passing the probe's own mood starts no new fade, and the copy keeps
  // pet.fade unchanged.
  const float c = face_weights(probe, probe.current, now, reduced_motion)[6];
  const std::uint32_t shade = parse_hex_colour(character.shade);
  const std::uint32_t coat = parse_hex_colour(character.coat);
  const Affine scale{.xx = s, .yy = s};
  for (int arm = 0; arm < 2; ++arm) {
    const auto [sx, sy] = manifest.anchors.shoulders[arm];
    const float f = arm == 0 ? -1.0f : 1.0f;
    std::array<float, 2> t{};
    if (arm == 0 && now < state.button_until) {
      // During a click the paw sits on the point at once, without the easing in paw_target.
      t = kClickPoint;
    } else {
      const PawPose pose =
          paw_target(state, layout, arm, now, manifest.anchors.rest_paws[arm], reduced_motion);
      t = {pose.x, pose.y};
    }
    const auto [ex, ey] = character.anchors.eyes[arm];
    const float px = t[0] + c * (ex - t[0]), py = t[1] + c * (ey - t[1]);
    // The curve's control point starts 58% of the way from shoulder to paw; as c goes to 1 it
    // moves to 32 outside the shoulder, and its y goes from 274 to 218.
    const float m = sx + 0.58f * (px - sx);
    const float qx = m + c * (sx + 32 * f - m);
    Path outline;
    outline.move_to(sx, sy);
    outline.quad_to(qx, 274 - 56 * c, px, py);
    stroke_round(layer, outline, kArmOutline, 51, scale);
    stroke_round(layer, outline, shade, 40, scale);
    Path fur;
    // Raised by 3, the coat reaches 3 + 17 = 20 above the arm's line, the same as the shade's half
    // width, but 14 below it, so a level arm shows 6 of shade underneath.
    fur.move_to(sx, sy - 3);
    fur.quad_to(qx, 271 - 56 * c, px, py - 3);
    stroke_round(layer, fur, coat, 34, scale);
    if (c > 0) {
      const double k = 1 + 0.22 * c;
      const double angle = f * kPawTurn * c;
      const Affine about_centre =
          compose({.xx = std::cos(angle) * k,
                   .yx = std::sin(angle) * k,
                   .xy = -std::sin(angle) * k,
                   .yy = std::cos(angle) * k,
                   .x0 = px * s,
                   .y0 = py * s},
                  {.x0 = -pet.paw.width / 2.0, .y0 = -pet.paw.height / 2.0});
      draw_picture(layer, pet.paw, about_centre, 1, false, ImageFilter::kBilinear);
    } else {
      // 36 and 30 are half the paw's 72 by 60. Truncating to whole pixels keeps the bilinear
      // filter from blurring the resting or tapping paw.
      draw_picture(layer, pet.paw,
                   {.x0 = std::trunc((px - 36) * s), .y0 = std::trunc((py - 30) * s)}, 1, false,
                   ImageFilter::kBilinear);
    }
  }
}

bool vector_pet_needs_frame(const VectorPet& pet, const PetState& state, std::uint64_t now) {
  // A finished fade keeps its duration until the next face draw clears it, so the frame with the
  // full face still gets drawn. This answers for the face alone: a moving paw does not by itself
  // make it true.
  return pet.fade.duration != 0 || pet_mood(state, now) != pet.fade.current;
}

}  // namespace tw::labs
