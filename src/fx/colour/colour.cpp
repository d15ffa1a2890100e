#include "fx/colour/colour.h"

#include <cmath>

namespace tw::fx {

Rgb hsv_to_rgb(float h, float s, float v) {
  // A NaN or infinite hue would reach the sector cast as NaN.
  const float turn = std::isfinite(h) ? h - std::floor(h) : 0.0f;
  const float six = turn * 6.0f;
  const float whole = std::trunc(six);
  const float f = six - whole;
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float u = v * (1.0f - s * (1.0f - f));
  Rgb c;
  // A hue just below 1 can round up to 6 sectors: that is sector 0 again.
  switch (static_cast<int>(whole) % 6) {
    case 0:
      c = {v, u, p};
      break;
    case 1:
      c = {q, v, p};
      break;
    case 2:
      c = {p, v, u};
      break;
    case 3:
      c = {p, q, v};
      break;
    case 4:
      c = {u, p, v};
      break;
    default:
      c = {v, p, q};
      break;
  }
  return {c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
}

}  // namespace tw::fx
