// Distance from a point to a straight segment, shared by the drawn images
// (tray icon stroke, trail pieces). Plain doubles, no pixel buffers.
#pragma once

namespace tw::raster {

struct PointD {
  double x = 0;
  double y = 0;
};

// Euclidean distance from `p` to the segment a→b, the projection clamped to the
// segment; a segment of zero length measures to `a`.
[[nodiscard]] double distance_to_segment(PointD p, PointD a, PointD b);

}  // namespace tw::raster
