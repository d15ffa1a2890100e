/*
 * Measures point-to-segment distance as the length of SegmentMeasure's clamped offset.
 */
#include "core/shell/raster/distance.h"

#include <cmath>

namespace tw::raster {

double distance_to_segment(PointD p, PointD a, PointD b) {
  const PointD e = SegmentMeasure(a, b).offset(p);
  return std::hypot(e.x, e.y);
}

}  // namespace tw::raster
