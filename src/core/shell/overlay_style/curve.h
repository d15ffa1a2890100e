// The trail's path: each new pointer position is smoothed and joined to the
// trail by a quadratic Bézier through the previous point, so the drawn line
// bends instead of zigzagging. Coordinates are overlay pixels.
#pragma once

#include <optional>

#include "core/shell/raster/distance.h"

namespace tw::overlay {

// One curve to draw: from `start` through `control` to `end`.
struct TrailCurve {
  raster::PointD start;
  raster::PointD control;
  raster::PointD end;

  // The point at t in 0..1; t = 0 gives `start` exactly.
  [[nodiscard]] raster::PointD at(double t) const;
  // |start − control| + |control − end|: what the piece count is taken from.
  [[nodiscard]] double control_length() const;
};

// Where the trail is: the last smoothed point and the end of the last curve.
class TrailPen {
 public:
  // Starts a trail at `p` with no curve drawn yet.
  explicit TrailPen(raster::PointD p) : last_(p) {}

  // Moves kSmoothing of the way toward `p` and returns the curve from the end
  // of the previous curve (or the last point) to halfway toward the new point.
  [[nodiscard]] TrailCurve advance(raster::PointD p);

  raster::PointD last() const { return last_; }

 private:
  raster::PointD last_;
  std::optional<raster::PointD> midpoint_;
};

}  // namespace tw::overlay
