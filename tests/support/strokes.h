// Synthetic strokes for recognition tests and benchmarks: polylines walked
// at an even spacing, circles, zigzags and rotations of point lists.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "core/gesture/recognition/geometry.h"

namespace tw::testing {

using recognition::Point;

// The polyline through `vertices`, with a point every `spacing` pixels along
// each piece and every vertex included.
inline std::vector<Point> polyline(std::initializer_list<Point> vertices, double spacing) {
  std::vector<Point> out;
  const Point* prev = nullptr;
  for (const Point& v : vertices) {
    if (prev) {
      const double len = std::hypot(v.x - prev->x, v.y - prev->y);
      const auto parts = static_cast<std::size_t>(std::ceil(len / spacing));
      for (std::size_t k = 1; k < parts; ++k) {
        const double u = static_cast<double>(k) / static_cast<double>(parts);
        out.push_back({prev->x + u * (v.x - prev->x), prev->y + u * (v.y - prev->y)});
      }
    }
    out.push_back(v);
    prev = &v;
  }
  return out;
}

// `count` points evenly spaced along one turn of a circle, first == last.
inline std::vector<Point> circle(Point centre, double radius, std::size_t count) {
  std::vector<Point> out;
  for (std::size_t k = 0; k < count; ++k) {
    const double a = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(count - 1);
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return out;
}

// Exactly `count` points evenly spaced along the polyline through `vertices`
// (at least two), the first and last vertex included.
inline std::vector<Point> resampled(std::initializer_list<Point> vertices, std::size_t count) {
  const std::vector<Point> v(vertices);
  std::vector<double> at{0};  // path length at each vertex
  for (std::size_t k = 1; k < v.size(); ++k) {
    at.push_back(at.back() + std::hypot(v[k].x - v[k - 1].x, v[k].y - v[k - 1].y));
  }
  std::vector<Point> out;
  std::size_t piece = 1;
  for (std::size_t k = 0; k < count; ++k) {
    const double target = at.back() * static_cast<double>(k) / static_cast<double>(count - 1);
    while (piece + 1 < v.size() && at[piece] < target) ++piece;
    const double len = at[piece] - at[piece - 1];
    const double u = len > 0 ? (target - at[piece - 1]) / len : 0;
    out.push_back({v[piece - 1].x + u * (v[piece].x - v[piece - 1].x),
                   v[piece - 1].y + u * (v[piece].y - v[piece - 1].y)});
  }
  return out;
}

// Every point turned by `radians` about the origin.
inline std::vector<Point> rotated(std::vector<Point> points, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  for (Point& p : points) p = {c * p.x - s * p.y, s * p.x + c * p.y};
  return points;
}

inline double degrees(double d) {
  return d * std::numbers::pi / 180;
}

}  // namespace tw::testing
