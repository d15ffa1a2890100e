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
      : a_(a),
        dx_(b.x - a.x),
        dy_(b.y - a.y),
        len2_(dx_ * dx_ + dy_ * dy_),
        b_{a_.x + dx_, a_.y + dy_} {}

  // From the nearest point of the segment to `p`.
  PointD offset(PointD p) const {
    const PointD e{p.x - a_.x, p.y - a_.y};
    const double along = e.x * dx_ + e.y * dy_;
    // Past either end the projection clamps to that end exactly, so only
    // points beside the segment pay for the division.
    if (!(len2_ > 0.0) || along <= 0.0) return e;
    if (along >= len2_) return {p.x - b_.x, p.y - b_.y};
    const double t = along / len2_;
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
  PointD b_;  // a_ + (dx_, dy_), the end as the projection reaches it
};

// Euclidean distance from `p` to the segment a→b, the projection clamped to the
// segment; a segment of zero length measures to `a`.
[[nodiscard]] double distance_to_segment(PointD p, PointD a, PointD b);

}  // namespace tw::raster
