/*
 * Each curve ends halfway between two smoothed points, and the next starts there with the newer
 * point as its control, so both have the same direction at the joint.
 */
#include "core/shell/overlay_style/curve.h"

#include <cmath>

#include "core/shell/overlay_style/trail.h"

namespace tw::overlay {

raster::PointD TrailCurve::at(double t) const {
  const double u = 1.0 - t;
  const double a = u * u;
  const double b = 2.0 * t * u;
  const double c = t * t;
  return {start.x * a + control.x * b + end.x * c, start.y * a + control.y * b + end.y * c};
}

double TrailCurve::control_length() const {
  return std::hypot(start.x - control.x, start.y - control.y) +
         std::hypot(control.x - end.x, control.y - end.y);
}

TrailCurve TrailPen::advance(raster::PointD p) {
  const raster::PointD b = last_;
  // From 0 toward 100 the smoothed point is 55 and the curve ends at 27.5.
  const raster::PointD s{b.x + (p.x - b.x) * kSmoothing, b.y + (p.y - b.y) * kSmoothing};
  const raster::PointD m{(s.x + b.x) / 2.0, (s.y + b.y) / 2.0};
  // The first curve has no midpoint yet, so it starts at its own control point and is straight.
  const TrailCurve curve{midpoint_.value_or(b), b, m};
  last_ = s;
  midpoint_ = m;
  return curve;
}

}  // namespace tw::overlay
