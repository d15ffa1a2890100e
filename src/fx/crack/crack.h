// The "crack" effect: the screen seems struck at the origin. A bright spot,
// a web of dark cracks with light edges racing out within a quarter second,
// glass chips flying off and falling; from 2.3 s the web shrinks back to the
// point and everything fades; it ends at 3.1 s.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"

namespace tw::fx {

// One straight piece of the web; d0 and d1 are its ends' distances from the
// origin.
struct CrackSegment {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  float d0 = 0;
  float d1 = 0;
  float width = 0;
};

struct Chip {
  float x = 0;
  float y = 0;
  float vx = 0;
  float vy = 0;
  float angle = 0;
  float spin = 0;
  float size = 0;
};

class Crack final : public Effect {
 public:
  // The whole web and the chips are made here from `seed` (never 0).
  Crack(std::int32_t width, std::int32_t height, float origin_x, float origin_y,
        std::uint64_t seed);

  Result<bool> render(Canvas canvas, float t, float dt) override;

  std::span<const CrackSegment> segments() const { return segments_; }

 private:
  std::vector<CrackSegment> segments_;
  std::vector<Chip> chips_;
  float origin_x_;
  float origin_y_;
  float scale_;
  float max_dist_ = 1;
};

}  // namespace tw::fx
