/*
 * Turns pointer positions into grid steps in two passes: push_into measures each point from an
 * anchor and adds or extends a step, then simplify_into drops jitter and merges the rest by
 * compass direction. Both are templates over the list type, so the vector and caller's-buffer
 * versions follow the same rules. The anchor carries over between points and must be the stroke's
 * first point before the first push.
 */
#include "core/gesture/recognition/quantizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/gesture/recognition/saturating.h"

namespace tw::recognition {

namespace {

int sign_of(std::int32_t v) {
  return (v > 0) - (v < 0);
}

// Compares signs, not cones: (5, 1) and (5, 0) stay apart here although both classify as right;
// simplify_into merges them later.
bool same_signs(GridStep a, GridStep b) {
  return sign_of(a.dx) == sign_of(b.dx) && sign_of(a.dy) == sign_of(b.dy);
}

GridStep add_steps(GridStep a, GridStep b) {
  return {saturating_add(a.dx, b.dx), saturating_add(a.dy, b.dy)};
}

// A diagonal one-cell step that only rounds off the corner its neighbours make.
bool cuts_corner(GridStep prev, GridStep s, GridStep next) {
  if (s.dx == 0 || s.dy == 0) return false;
  if (chebyshev_length(prev) < 2 || chebyshev_length(next) < 2) return false;
  // For (3, 0), (1, 1), (0, 3) this holds, so the middle step goes and a plain right-then-down
  // corner remains.
  const bool x_then_y = prev.dx != 0 && sign_of(prev.dx) == sign_of(s.dx) && next.dy != 0 &&
                        sign_of(next.dy) == sign_of(s.dy);
  const bool y_then_x = prev.dy != 0 && sign_of(prev.dy) == sign_of(s.dy) && next.dx != 0 &&
                        sign_of(next.dx) == sign_of(s.dx);
  return x_then_y || y_then_x;
}

// The quantiser's rule for one more point, on any list with back(),
// push_back() and empty().
template <typename Steps>
void push_into(Steps& steps, Point& anchor, double cell, Point p) {
  // A non-finite point would otherwise become the anchor and poison every
  // later move.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  const double c = effective_cell(cell);
  const double ex = p.x - anchor.x;
  const double ey = p.y - anchor.y;
  if (c > vector_length(ex, ey)) return;
  const GridStep q{round_to_i32(ex / c), round_to_i32(ey / c)};
  if (q.dx == 0 && q.dy == 0) return;
  if (!steps.empty() && same_signs(steps.back(), q)) {
    steps.back() = add_steps(steps.back(), q);
  } else {
    steps.push_back(q);
  }
  // The anchor becomes the point itself, not the rounded grid position, so remainders are dropped:
  // with a cell of 10, a move of (14, 4) adds (1, 0) and the next move starts from that point.
  anchor = p;
}

// Simplification into the same kind of list.
template <typename Steps>
void simplify_into(std::span<const GridStep> steps, Steps& out) {
  const std::size_t n = steps.size();
  if (n == 0) return;
  std::int64_t longest = 0;
  for (const GridStep& s : steps) longest = std::max(longest, chebyshev_length(s));
  // Judged on single steps before merging: (3, 0), (3, 1) counts as 3, not 6.
  const bool long_stroke = longest >= 4;

  for (std::size_t i = 0; i < n; ++i) {
    const GridStep s = steps[i];
    // A lone step is kept even at one cell, so a short stroke does not become empty.
    if (n >= 2 && chebyshev_length(s) == 1) {
      const bool at_end = i == 0 || i + 1 == n;
      if (at_end ? long_stroke : cuts_corner(steps[i - 1], s, steps[i + 1])) continue;
    }
    // Compares with the last kept step, so the neighbours of a dropped step can still merge.
    if (!out.empty() && classify_direction(out.back()) == classify_direction(s)) {
      out.back() = add_steps(out.back(), s);
    } else {
      out.push_back(s);
    }
  }
}

// A caller's buffer used as such a list.
struct BufferSteps {
  std::span<GridStep> buffer;
  std::size_t size = 0;
  bool empty() const { return size == 0; }
  GridStep& back() { return buffer[size - 1]; }
  void push_back(GridStep s) { buffer[size++] = s; }
};

}  // namespace

void StrokeQuantizer::push_point(Point p) {
  push_into(steps, anchor, cell, p);
}

std::size_t quantize_steps(std::span<const Point> points, double cell, std::span<GridStep> out) {
  if (points.empty()) return 0;
  BufferSteps steps{out};
  Point anchor = points.front();
  for (const Point& p : points.subspan(1)) push_into(steps, anchor, cell, p);
  return steps.size;
}

std::vector<GridStep> simplify_steps(std::span<const GridStep> steps) {
  std::vector<GridStep> out;
  simplify_into(steps, out);
  return out;
}

std::size_t simplify_steps(std::span<const GridStep> steps, std::span<GridStep> out) {
  BufferSteps list{out};
  simplify_into(steps, list);
  return list.size;
}

std::vector<GridStep> stroke_steps(std::span<const Point> points, double cell) {
  if (points.empty()) return {};
  StrokeQuantizer quantizer;
  quantizer.cell = cell;
  quantizer.anchor = points.front();
  for (const Point& p : points.subspan(1)) quantizer.push_point(p);
  return simplify_steps(quantizer.steps);
}

}  // namespace tw::recognition
