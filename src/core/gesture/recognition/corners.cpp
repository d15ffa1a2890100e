#include "core/gesture/recognition/corners.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "core/gesture/recognition/saturating.h"

namespace tw::recognition {

namespace {

constexpr double kToleranceFactor = 0.12;
constexpr double kToleranceMinCells = 0.5;
constexpr double kToleranceMaxCells = 1.5;
constexpr double kShortSegmentFactor = 0.3;

// Largest side of the bounding box of the finite coordinates; -1 when there
// are none.
double bounding_size(std::span<const Point> points) {
  double lo_x = std::numeric_limits<double>::infinity(), hi_x = -lo_x;
  double lo_y = lo_x, hi_y = hi_x;
  for (const Point& p : points) {
    if (std::isfinite(p.x)) lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
    if (std::isfinite(p.y)) lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
  }
  const double w = hi_x >= lo_x ? hi_x - lo_x : -1;
  const double h = hi_y >= lo_y ? hi_y - lo_y : -1;
  return std::max(w, h);
}

// The offset from p to the nearest point of the segment a-b (to a when the
// segment has no length).
Point offset_to_segment(Point p, Point a, Point b) {
  const double sx = b.x - a.x, sy = b.y - a.y;
  const double len2 = sx * sx + sy * sy;
  double t = 0;
  if (len2 > 0) t = std::clamp(((p.x - a.x) * sx + (p.y - a.y) * sy) / len2, 0.0, 1.0);
  return {p.x - (a.x + t * sx), p.y - (a.y + t * sy)};
}

Direction8 rounded_direction(Point from, Point to) {
  return classify_direction(round_to_i32(to.x - from.x), round_to_i32(to.y - from.y));
}

bool differ_by_45(Direction8 a, Direction8 b) {
  return a != b && a.x * b.x + a.y * b.y == 1;
}

// Flags the corners of points[0..n-1]; the ends are always corners.
std::vector<bool> flag_corners(std::span<const Point> pts, double tol) {
  std::vector<bool> corner(pts.size(), false);
  corner.front() = corner.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> stack{{0, pts.size() - 1}};
  while (!stack.empty()) {
    const auto [s, e] = stack.back();
    stack.pop_back();
    const auto split = [&](std::size_t k) {
      corner[k] = true;
      stack.emplace_back(s, k);
      stack.emplace_back(k, e);
    };
    if (s + 1 < e) {
      // The farthest point by squared distance; only its distance takes a
      // hypot for the tolerance test.
      double far2 = -1;
      std::size_t k = s;
      for (std::size_t i = s + 1; i < e; ++i) {
        const Point off = offset_to_segment(pts[i], pts[s], pts[e]);
        const double d2 = off.x * off.x + off.y * off.y;
        if (d2 >= far2) far2 = d2, k = i;  // ties: the later point
      }
      const Point off = offset_to_segment(pts[k], pts[s], pts[e]);
      if (k != s && std::hypot(off.x, off.y) > tol) {
        split(k);
        continue;
      }
    }
    // Backtrack scan: a turn back along the chord leaves every point on it.
    const double dx = pts[e].x - pts[s].x, dy = pts[e].y - pts[s].y;
    const double len = std::hypot(dx, dy);
    if (len == 0) continue;
    const double ux = dx / len, uy = dy / len;
    double largest = 0;
    std::size_t at = s;
    for (std::size_t i = s; i <= e; ++i) {
      const double p = (pts[i].x - pts[s].x) * ux + (pts[i].y - pts[s].y) * uy;
      if (p > largest) {
        largest = p, at = i;
      } else if (p < largest - tol) {
        if (at != s) split(at);
        break;
      }
    }
  }
  return corner;
}

// Removes collinear corners and the shortest removable segment, until
// neither is left.
void clean_corners(std::vector<Point>& c, double cell) {
  std::vector<double> len;
  std::vector<Direction8> dir;
  while (true) {
    // Collinear pass in one sweep: a removed corner's successor is tested
    // against the same predecessor.
    if (c.size() >= 3) {
      std::size_t kept = 2;
      for (std::size_t j = 2; j < c.size(); ++j) {
        if (rounded_direction(c[kept - 2], c[kept - 1]) == rounded_direction(c[kept - 1], c[j])) {
          c[kept - 1] = c[j];
        } else {
          c[kept++] = c[j];
        }
      }
      c.resize(kept);
    }
    if (c.size() < 3) return;
    const std::size_t segs = c.size() - 1;
    len.resize(segs);
    dir.resize(segs);
    double longest = 0;
    for (std::size_t k = 0; k < segs; ++k) {
      len[k] = std::hypot(c[k + 1].x - c[k].x, c[k + 1].y - c[k].y);
      dir[k] = rounded_direction(c[k], c[k + 1]);
      longest = std::max(longest, len[k]);
    }
    const double limit = std::max(kShortSegmentFactor * longest, cell);
    std::size_t pick = segs;
    for (std::size_t k = 0; k < segs; ++k) {
      if (!(len[k] < limit)) continue;
      const bool removable = len[k] < cell || (k > 0 && differ_by_45(dir[k - 1], dir[k])) ||
                             (k + 1 < segs && differ_by_45(dir[k], dir[k + 1]));
      if (removable && (pick == segs || len[k] < len[pick])) pick = k;
    }
    if (pick == segs) return;
    if (pick == 0) {
      c.erase(c.begin());
    } else if (pick + 1 == segs) {
      c.pop_back();
    } else {
      c[pick] = {(c[pick].x + c[pick + 1].x) / 2, (c[pick].y + c[pick + 1].y) / 2};
      c.erase(c.begin() + static_cast<std::ptrdiff_t>(pick) + 1);
    }
  }
}

}  // namespace

std::vector<GridStep> find_corner_steps(std::span<const Point> points, double cell) {
  cell = effective_cell(cell);
  if (points.empty()) return {};
  const double size = bounding_size(points);
  if (!(size >= cell)) return {};
  const double tol = std::min(kToleranceMaxCells * cell,
                              std::max(kToleranceMinCells * cell, kToleranceFactor * size));

  const std::vector<bool> flags = flag_corners(points, tol);
  std::vector<Point> corners;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (flags[i]) corners.push_back(points[i]);
  }
  clean_corners(corners, cell);

  std::vector<GridStep> steps;
  steps.reserve(corners.size());
  for (std::size_t k = 0; k + 1 < corners.size(); ++k) {
    const double dx = corners[k + 1].x - corners[k].x;
    const double dy = corners[k + 1].y - corners[k].y;
    const Direction8 d = classify_direction(round_to_i32(dx), round_to_i32(dy));
    std::int32_t v = round_to_i32(std::max(std::fabs(dx), std::fabs(dy)) / cell);
    if (v < 2) v = 1;
    steps.push_back({d.x * v, d.y * v});
  }
  return steps;
}

bool segment_leaves_direction(std::size_t i, std::span<const std::size_t> corners,
                              std::span<const Point> points, double dx, double dy) {
  // cos 75°
  constexpr double kMaxCosine = 0.25881904510252074;
  if (i >= corners.size() || corners.size() - i < 2) return false;
  const std::size_t from = corners[i], to = corners[i + 1];
  if (from >= points.size() || to >= points.size()) return false;
  const double sx = points[to].x - points[from].x, sy = points[to].y - points[from].y;
  const double lengths = std::hypot(sx, sy) * std::hypot(dx, dy);
  if (!(lengths > 0)) return false;
  return (sx * dx + sy * dy) / lengths < kMaxCosine;
}

}  // namespace tw::recognition
