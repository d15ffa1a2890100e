// Distance from a point to a straight segment, shared by the drawn images
// (tray icon stroke, trail pieces). Plain doubles, no pixel buffers.
#pragma once

#include <algorithm>

namespace tw::raster {

struct PointD {
  double x = 0;
  double y = 0;
};

// A segment a→b prepared for measuring many points against it, the
// projection clamped to the segment; a segment of zero length measures to `a`.
class SegmentMeasure {
 public:
  SegmentMeasure(PointD a, PointD b)
      : a_(a), dx_(b.x - a.x), dy_(b.y - a.y), len2_(dx_ * dx_ + dy_ * dy_) {}

  // From the nearest point of the segment to `p`.
  PointD offset(PointD p) const {
    double t = 0.0;
    if (len2_ > 0.0) {
      t = ((p.x - a_.x) * dx_ + (p.y - a_.y) * dy_) / len2_;
      // Written so that they compile to min/max instructions, branch-free in
      // the pixel loops.
      t = t > 0.0 ? t : 0.0;
      t = t < 1.0 ? t : 1.0;
    }
    return {p.x - (a_.x + t * dx_), p.y - (a_.y + t * dy_)};
  }
  // The squared distance, for comparing without a root.
  double squared(PointD p) const {
    const PointD e = offset(p);
    return e.x * e.x + e.y * e.y;
  }

 private:
  PointD a_;
  double dx_;
  double dy_;
  double len2_;
};

// Euclidean distance from `p` to the segment a→b, the projection clamped to the
// segment; a segment of zero length measures to `a`.
[[nodiscard]] double distance_to_segment(PointD p, PointD a, PointD b);

}  // namespace tw::raster
