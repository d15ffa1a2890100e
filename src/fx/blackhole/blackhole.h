// The "black_hole" effect: a hole opens at the origin, grows and swirls the
// screen around it while a ring of coloured streaks spirals in, collapses at
// 2.15 s in a white flash, rings down as the streaks burst out, and fades by
// 3.25 s. Over a capture of the screen it bends that picture like a lens and
// paints the canvas opaque; without one it darkens the desktop under a star
// field. The per-pixel passes run on banded workers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/canvas/draw.h"
#include "fx/effect/effect.h"
#include "fx/rng/rng.h"

namespace tw::fx {

struct HoleParticle {
  float dist = 0;   // from the centre, pixels
  float angle = 0;  // around the centre, radians
  float speed = 0;  // pace of the spiral in
  float size = 0;   // streak disc radius
  Rgb colour;
  float prev_dist = 0;  // where the streak starts this frame
  float prev_angle = 0;
  float out_speed = 0;  // pace of the burst out
};

// The hole's radius in pixels and its pull at time t; the pull rings below
// zero after the collapse.
struct HoleState {
  float radius = 0;
  float strength = 0;
};
HoleState hole_at(float t, float scale);

inline constexpr std::uint32_t kNightBlue = 0x00060610u;

// The star field's colour at pixel (x, y) as 0x00RRGGBB: a star for one hash
// in 512, else the night blue. Inline: the sky pass asks for every pixel.
inline std::uint32_t star_colour(std::int32_t x, std::int32_t y) {
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u;
  h ^= h >> 13;
  h *= 0x85EBCA6Bu;
  if (((h ^ (h >> 16)) & 0x1FF) != 0) return kNightBlue;
  const std::uint32_t c = (h >> 24) % 136;
  return (c + 120) << 16 | (c + 120) << 8 | (c + 140 < 255 ? c + 140 : 255);
}

class BlackHole final : public Effect {
 public:
  // `capture`, when present, holds width × height opaque pixels. `workers`
  // fixes the workers of each pass; 0 asks the system on every pass.
  BlackHole(std::int32_t width, std::int32_t height, float origin_x, float origin_y,
            std::optional<std::vector<std::uint32_t>> capture, std::uint64_t seed,
            std::int32_t workers = 0);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const HoleParticle> particles() const { return particles_; }
  float reach() const { return reach_; }

 private:
  // The glow, rings and black disc around the hole into `rows`, a canvas
  // whose centre height is `cy`.
  void draw_horizon(Canvas rows, float cy, HoleState hole, float t) const;
  // Moves the particles on by a frame and lists their streaks.
  void step_particles(HoleState hole, float t, float dt);
  // The streaks into `rows`: the whole canvas, or the band of it `band` names.
  void draw_streaks(Canvas rows, std::optional<Band> band) const;
  std::int32_t workers() const;

  std::vector<HoleParticle> particles_;
  std::vector<DiscStroke> streaks_;  // this frame's, from step_particles
  std::optional<std::vector<std::uint32_t>> capture_;
  Rng rng_;
  float cx_;
  float cy_;
  float scale_;
  float reach_;
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t workers_;
};

}  // namespace tw::fx
