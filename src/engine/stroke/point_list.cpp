/*
 * Builds a stroke's point list under a size cap and turns points and steps into action variables
 * and log text. Points enter through append_stroke_point, which drops near-duplicates and thins a
 * full list; the other functions only read the spans they are given.
 */
#include "engine/stroke/point_list.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "core/gesture/recognition/trace_pattern.h"

namespace tw::engine {

namespace {

// Compared with the squared distance, which saves a root: from (10, 10), (11, 11) gives 2 and is
// dropped, (12, 10) gives 4 and is kept.
constexpr double kDuplicateDistanceSq = 4.0;

std::int64_t saturating_round_i64(double v) {
  const double r = std::round(v);
  // 2^63 is exact as a double; anything from it up does not fit.
  if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  // Strictly less, as -2^63 itself fits.
  if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

}  // namespace

void append_stroke_point(std::vector<recognition::Point>& points, recognition::Point p) {
  if (!points.empty()) {
    const double dx = p.x - points.back().x;
    const double dy = p.y - points.back().y;
    if (dx * dx + dy * dy < kDuplicateDistanceSq) return;
  }
  if (points.size() >= kMaxStrokePoints) {
    // Thins in place; `kept` never passes `i`, so no point is overwritten before it is read. 2048
    // points become 1024, and `p` makes 1025.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); i += 2) points[kept++] = points[i];
    points.resize(kept);
  }
  points.push_back(p);
}

void add_gesture_box(vars::Variables& variables, std::span<const recognition::Point> points) {
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  for (const recognition::Point& p : points) {
    if (std::isnan(p.x) || std::isnan(p.y)) continue;
    // The first usable point seeds the box. Starting from the zeros would pull the origin in:
    // (100, 50) and (120, 40) must give left 100, not 0.
    if (!any) {
      left = right = p.x;
      top = bottom = p.y;
      any = true;
      continue;
    }
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // Variables already in the map stay as they were.
  if (!any) return;
  variables.insert_or_assign("TW_GESTURE_LEFT", fmt::format("{}", saturating_round_i64(left)));
  variables.insert_or_assign("TW_GESTURE_TOP", fmt::format("{}", saturating_round_i64(top)));
  variables.insert_or_assign("TW_GESTURE_RIGHT", fmt::format("{}", saturating_round_i64(right)));
  variables.insert_or_assign("TW_GESTURE_BOTTOM", fmt::format("{}", saturating_round_i64(bottom)));
}

std::string step_text(std::span<const recognition::GridStep> steps) {
  std::string out;
  for (const recognition::GridStep& s : steps) {
    if (!out.empty()) out += ' ';
    out += recognition::arrow_text(std::span(&s, 1));
    out += fmt::format("{}", recognition::chebyshev_length(s));
  }
  return out;
}

std::string points_text(std::span<const recognition::Point> points) {
  std::string out;
  for (const recognition::Point& p : points) {
    if (!out.empty()) out += ' ';
    out += fmt::format("{},{}", saturating_round_i64(p.x), saturating_round_i64(p.y));
  }
  return out;
}

}  // namespace tw::engine
