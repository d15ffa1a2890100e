// Colour pieces several effects share: the HSV conversion and the record of
// one glowing spark (fireworks, and the embers and streaks of the others).
#pragma once

#include "fx/canvas/canvas.h"

namespace tw::fx {

// The colour of hue `h` (in turns, taken modulo 1), saturation `s` and value
// `v` (both 0-1), on the 0-255 scale: the six-sector conversion.
Rgb hsv_to_rgb(float h, float s, float v);

// A spark as the particle effects keep it: position and the position one
// step before (for its streak), velocity in pixels a second, the life left
// and the life it started with in seconds, its colour, size in pixels and
// twinkle phase (0 for none).
struct Spark {
  float x = 0;
  float y = 0;
  float prev_x = 0;
  float prev_y = 0;
  float vx = 0;
  float vy = 0;
  float life = 0;
  float max_life = 0;
  Rgb colour;
  float size = 0;
  float phase = 0;
};
static_assert(sizeof(Spark) == 13 * sizeof(float));

}  // namespace tw::fx
