/*
 * Composites one premultiplied pixel over another, a channel at a time.
 */
#include "core/shell/raster/pixel.h"

#include <algorithm>

namespace tw::raster {

Pixel over(Pixel src, Pixel dst) {
  const unsigned keep = 255u - alpha_of(src);
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned s = (src >> shift) & 0xFFu;
    const unsigned d = (dst >> shift) & 0xFFu;
    // The limit keeps an overflowing sum out of the next channel.
    out |= Pixel{std::min(255u, s + d * keep / 255u)} << shift;
  }
  return out;
}

}  // namespace tw::raster
