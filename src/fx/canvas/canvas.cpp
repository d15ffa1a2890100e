#include "fx/canvas/canvas.h"

#include <algorithm>

namespace tw::fx {

void clear(Canvas canvas) {
  std::ranges::fill(canvas.pixels, 0u);
}

}  // namespace tw::fx
