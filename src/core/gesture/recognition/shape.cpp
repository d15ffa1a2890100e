#include "core/gesture/recognition/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/recognition/saturating.h"

namespace tw::recognition {

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;   // 2^-52
constexpr double kMaxRotation = 0.3490658503988659;  // 20° in radians
constexpr double kPerfectCosine = 0.99999999999999;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kSpacingDivisor = 63.0;
// The quick estimate's bound turn: cos, sin and tan of 20°.
constexpr double kCosMaxRotation = 0.9396926207859084;
constexpr double kSinMaxRotation = 0.3420201433256687;
constexpr double kTanMaxRotation = 0.36397023426620234;

// Curvature test constants.
constexpr double kStraightSpan = 0.9;
constexpr double kStraightWidth = 0.08;
constexpr double kSimplifyTolerance = 0.06;
constexpr std::size_t kMaxPolylineVertices = 5;
constexpr double kSharpJoinCosine = 0.25881904510252074;  // cos 75°
constexpr double kBendCosine = 0.984807753012208;         // cos 10°
constexpr double kArcFactor = 0.85;
constexpr std::size_t kMinArcSpan = 11;
constexpr std::array<double, 3> kLatticeCellFactors = {80, 100, 120};
constexpr std::size_t kMinLatticePoints = 6;

// i / 63 for each sample, divided once here instead of per stroke.
constexpr std::array<double, kShapeSamplePoints> kSpacing = [] {
  std::array<double, kShapeSamplePoints> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<double>(i) / kSpacingDivisor;
  return out;
}();

Point operator-(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
double dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}
double cross(Point a, Point b) {
  return a.x * b.y - a.y * b.x;
}
// Pixel-space lengths have hypot's value, which cannot overflow.
double norm(Point a) {
  return vector_length(a.x, a.y);
}
// Samples lie within [-1, 1], where the plain formula is exact enough and
// several times faster.
double sample_length(Point a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}

struct Box {
  double min_x, min_y, max_x, max_y;
  double width() const { return max_x - min_x; }
  double height() const { return max_y - min_y; }
};
Box bounding_box(std::span<const Point> pts) {
  Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Point& p : pts) {
    b.min_x = std::min(b.min_x, p.x), b.max_x = std::max(b.max_x, p.x);
    b.min_y = std::min(b.min_y, p.y), b.max_y = std::max(b.max_y, p.y);
  }
  return b;
}

// The energy of a usable figure (64 finite points, energy finite and above
// 2^-52); none otherwise.
std::optional<double> usable_energy(std::span<const Point> pts) {
  if (pts.size() != kShapeSamplePoints) return std::nullopt;
  double energy = 0;
  for (const Point& p : pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    energy += p.x * p.x + p.y * p.y;
  }
  if (!std::isfinite(energy) || !(energy > kEpsilon)) return std::nullopt;
  return energy;
}

// Steps 3-5 of the similarity, shared by both forms of the second figure.
double similarity_from(double d, double c, double energy_a, double energy_b) {
  if (!std::isfinite(d) || !std::isfinite(c)) return 0;
  const double theta = std::clamp(std::atan2(c, d), -kMaxRotation, kMaxRotation);
  return similarity_of_cosine(std::clamp(
      (std::sin(theta) * c + std::cos(theta) * d) / std::sqrt(energy_a) / std::sqrt(energy_b), -1.0,
      1.0));
}

// Within 0.08·E of the line through the ends, which lie 0.9·w apart.
bool is_straight_line(std::span<const Point> s, double w) {
  const Point d = s.back() - s.front();
  const double e = sample_length(d);
  if (!(e >= kStraightSpan * w)) return false;
  const double limit = kStraightWidth * e * e;
  return std::all_of(s.begin(), s.end(),
                     [&](Point p) { return std::fabs(cross(p - s.front(), d)) <= limit; });
}

// Indices kept by a recursive split at the farthest sample, ascending; at
// most one per sample, in a fixed buffer so that the test never allocates.
struct Vertices {
  std::array<std::size_t, kShapeSamplePoints> index;
  std::size_t count = 0;
  std::span<const std::size_t> kept() const { return std::span(index).first(count); }
};
Vertices polyline_vertices(std::span<const Point> s, double tol) {
  Vertices out;
  out.index[out.count++] = 0;
  // Ranges split into halves that nest: never more open than samples.
  std::array<std::pair<std::size_t, std::size_t>, kShapeSamplePoints> stack;
  std::size_t open = 0;
  stack[open++] = {0, s.size() - 1};
  while (open > 0) {
    const auto [a, b] = stack[--open];
    if (a + 1 < b) {
      const Point seg = s[b] - s[a];
      const double len2 = dot(seg, seg);
      // Squared distances order the same way and spare a root per sample.
      const auto offset = [&](std::size_t i) {
        const Point rel = s[i] - s[a];
        const double t = len2 > 0 ? std::clamp(dot(rel, seg) / len2, 0.0, 1.0) : 0.0;
        return Point{rel.x - t * seg.x, rel.y - t * seg.y};
      };
      double far2 = -1;
      std::size_t k = a;
      for (std::size_t i = a + 1; i < b; ++i) {
        const Point off = offset(i);
        const double d2 = dot(off, off);
        if (d2 >= far2) far2 = d2, k = i;  // ties: the later sample
      }
      if (sample_length(offset(k)) > tol) {
        stack[open++] = {a, k};
        stack[open++] = {k, b};
        continue;
      }
    }
    out.index[out.count++] = b;
  }
  std::sort(out.index.begin(), out.index.begin() + static_cast<std::ptrdiff_t>(out.count));
  return out;
}

// Cosine of the angle between two vectors; none when either has no length.
std::optional<double> cosine(Point u, Point v) {
  const double n = sample_length(u) * sample_length(v);
  if (!(n > 0)) return std::nullopt;
  return dot(u, v) / n;
}

// A long, nearly straight piece whose middle still bends by more than 10°.
bool has_bent_arc(std::span<const Point> s, std::span<const std::size_t> kept) {
  const auto chord = [&](std::size_t j) { return s[kept[j + 1]] - s[kept[j]]; };
  const auto sharply_joined = [&](std::size_t j, std::size_t other) {
    const std::optional<double> c = cosine(chord(other), chord(j));
    return c && *c < kSharpJoinCosine;
  };
  const std::size_t pieces = kept.size() - 1;
  for (std::size_t j = 0; j < pieces; ++j) {
    if (j > 0 && sharply_joined(j, j - 1)) continue;
    if (j + 1 < pieces && sharply_joined(j, j + 1)) continue;
    const std::size_t a = kept[j], b = kept[j + 1];
    if (b - a < kMinArcSpan) continue;
    double arc = 0;
    for (std::size_t i = a; i < b; ++i) arc += sample_length(s[i + 1] - s[i]);
    if (kArcFactor * arc > sample_length(s[b] - s[a])) continue;
    const std::size_t d = b - a;
    const Point m = s[a + d / 2];
    const std::optional<double> c = cosine(m - s[a + d / 5], s[b - d / 5] - m);
    if (c && std::fabs(*c) < kBendCosine) return true;
  }
  return false;
}

// Enough lattice points at 8, 10 and 12 per cent of the diagonal. The trace
// pattern has one lattice point per simplified step after its start (the
// simplified steps never repeat a direction), so counting steps suffices.
bool has_lattice_detail(std::span<const Point> s, double w) {
  std::array<Point, kShapeSamplePoints> scaled;
  std::transform(s.begin(), s.end(), scaled.begin(), [](Point p) {
    return Point{p.x * kShapeTemplateScale, p.y * kShapeTemplateScale};
  });
  std::array<GridStep, kShapeSamplePoints> steps, simplified;
  return std::all_of(kLatticeCellFactors.begin(), kLatticeCellFactors.end(), [&](double f) {
    const std::size_t n = quantize_steps(scaled, f * w, steps);
    return simplify_steps(std::span(steps).first(n), simplified) + 1 >= kMinLatticePoints;
  });
}

}  // namespace

std::optional<ShapeSample> make_shape_sample(std::span<const Point> points) {
  if (points.size() < 2) return std::nullopt;
  for (const Point& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  }
  std::vector<double> lengths(points.size() - 1);
  double total = 0;
  for (std::size_t j = 0; j < lengths.size(); ++j) {
    lengths[j] = norm(points[j + 1] - points[j]);
    total += lengths[j];
  }
  if (!std::isfinite(total) || total < 1.0) return std::nullopt;

  const Point first = points.front();
  ShapeSample s{};
  std::size_t i = 1;
  // `passed` is summed in the same order as `total`, so the last segment
  // reaches every target; the fill below only guards against that failing.
  double passed = 0;
  for (std::size_t j = 0; j < lengths.size() && i < kShapeSamplePoints - 1; ++j) {
    const double len = lengths[j];
    if (len == 0) continue;
    const Point seg = points[j + 1] - points[j];
    for (; i < kShapeSamplePoints - 1; ++i) {
      const double target = kSpacing[i] * total;
      if (!(target <= passed + len)) break;
      const double u = std::clamp((target - passed) / len, 0.0, 1.0);
      s[i] = {points[j].x - first.x + u * seg.x, points[j].y - first.y + u * seg.y};
    }
    passed += len;
  }
  const Point last = points.back() - first;
  for (; i < kShapeSamplePoints; ++i) s[i] = last;

  Point centroid{};
  for (const Point& p : s) centroid.x += p.x, centroid.y += p.y;
  centroid.x /= static_cast<double>(kShapeSamplePoints);
  centroid.y /= static_cast<double>(kShapeSamplePoints);
  for (Point& p : s) p = p - centroid;
  const Box box = bounding_box(s);
  const double size = std::max(box.width(), box.height());
  if (!(size > kEpsilon) || !std::isfinite(size)) return std::nullopt;
  for (Point& p : s) p = {p.x / size, p.y / size};
  return s;
}

std::vector<std::int32_t> sample_to_template(const ShapeSample& sample) {
  std::vector<std::int32_t> out;
  out.reserve(kShapeTemplateValues);
  for (const Point& p : sample) {
    out.push_back(round_to_i32(p.x * kShapeTemplateScale));
    out.push_back(round_to_i32(p.y * kShapeTemplateScale));
  }
  return out;
}

bool is_valid_template(std::span<const std::int32_t> values) {
  return values.size() == kShapeTemplateValues &&
         std::all_of(values.begin(), values.end(), [](std::int32_t v) {
           return v >= -kShapeTemplateScale && v <= kShapeTemplateScale;
         });
}

std::optional<ShapeSample> template_points(std::span<const std::int32_t> values) {
  if (!is_valid_template(values)) return std::nullopt;
  ShapeSample s;
  for (std::size_t i = 0; i < kShapeSamplePoints; ++i) {
    s[i] = {values[2 * i] / static_cast<double>(kShapeTemplateScale),
            values[2 * i + 1] / static_cast<double>(kShapeTemplateScale)};
  }
  return s;
}

std::vector<ShapeSample> template_points(std::span<const std::vector<std::int32_t>> templates) {
  std::vector<ShapeSample> out;
  for (const std::vector<std::int32_t>& t : templates) {
    if (std::optional<ShapeSample> s = template_points(t)) out.push_back(*s);
  }
  return out;
}

double shape_similarity(std::span<const Point> a, std::span<const Point> b) {
  const std::optional<double> ea = usable_energy(a);
  const std::optional<double> eb = usable_energy(b);
  if (!ea || !eb) return 0;
  double d = 0, c = 0;
  for (std::size_t i = 0; i < kShapeSamplePoints; ++i) {
    d += dot(a[i], b[i]);
    c += cross(a[i], b[i]);
  }
  return similarity_from(d, c, *ea, *eb);
}

std::optional<PreparedFigure> prepare_figure(std::span<const Point> points) {
  const std::optional<double> energy = usable_energy(points);
  if (!energy) return std::nullopt;
  std::optional<PreparedFigure> out(std::in_place, PreparedFigure{points, *energy});
  const double scale = 1 / std::sqrt(*energy);
  for (std::size_t i = 0; i < kShapeSamplePoints; ++i) {
    out->unit[2 * i] = static_cast<float>(points[i].x * scale);
    out->unit[2 * i + 1] = static_cast<float>(points[i].y * scale);
    out->unit_turned[2 * i] = -out->unit[2 * i + 1];
    out->unit_turned[2 * i + 1] = out->unit[2 * i];
  }
  return out;
}

double template_similarity(const PreparedFigure& sample, std::span<const std::int32_t> values) {
  // A hand-made PreparedFigure may hold any number of points.
  if (values.size() != kShapeTemplateValues || sample.points.size() != kShapeSamplePoints) {
    return 0;
  }
  double d = 0, c = 0, et = 0;
  for (std::size_t i = 0; i < kShapeSamplePoints; ++i) {
    const std::int32_t x = values[2 * i], y = values[2 * i + 1];
    // Validity is checked here rather than in a second pass over the values.
    if (x < -kShapeTemplateScale || x > kShapeTemplateScale || y < -kShapeTemplateScale ||
        y > kShapeTemplateScale) {
      return 0;
    }
    const Point t{static_cast<double>(x), static_cast<double>(y)};
    d += dot(sample.points[i], t);
    c += cross(sample.points[i], t);
    et += dot(t, t);
  }
  if (!(et > kEpsilon)) return 0;
  return similarity_from(d, c, sample.energy, et);
}

double template_similarity(std::span<const Point> sample, std::span<const std::int32_t> values) {
  const std::optional<PreparedFigure> prepared = prepare_figure(sample);
  return prepared ? template_similarity(*prepared, values) : 0;
}

std::optional<double> estimated_cosine(const PreparedFigure& sample,
                                       std::span<const std::int32_t> values) {
  if (values.size() != kShapeTemplateValues || sample.points.size() != kShapeSamplePoints) {
    return std::nullopt;
  }
  // Two times four running sums of each product, the template's energy and
  // its largest magnitude, so that the pass vectorises and its additions
  // overlap. Against the sample's unit vector every product is at most the
  // template's magnitude, which keeps the rounding far below the stated
  // error; the energy is even exact (squares of stored values summed 16 at a
  // time stay below 2^24).
  constexpr std::size_t kLanes = 4;
  struct Sums {
    std::array<float, kLanes> dot{}, cross{}, energy{}, largest{};
    void add(std::span<const float, kLanes> s, std::span<const float, kLanes> r,
             std::span<const std::int32_t, kLanes> v) {
      for (std::size_t k = 0; k < kLanes; ++k) {
        const auto t = static_cast<float>(v[k]);
        dot[k] += s[k] * t;
        cross[k] += r[k] * t;
        energy[k] += t * t;
        largest[k] = std::max(largest[k], std::fabs(t));
      }
    }
  };
  Sums low, high;
  for (std::size_t i = 0; i < kShapeTemplateValues; i += 2 * kLanes) {
    low.add(std::span(sample.unit).subspan(i).first<kLanes>(),
            std::span(sample.unit_turned).subspan(i).first<kLanes>(),
            values.subspan(i).first<kLanes>());
    high.add(std::span(sample.unit).subspan(i + kLanes).first<kLanes>(),
             std::span(sample.unit_turned).subspan(i + kLanes).first<kLanes>(),
             values.subspan(i + kLanes).first<kLanes>());
  }
  double dot_sum = 0, cross_sum = 0, energy = 0;
  float largest = 0;
  for (std::size_t k = 0; k < kLanes; ++k) {
    dot_sum += low.dot[k] + high.dot[k];
    cross_sum += low.cross[k] + high.cross[k];
    energy += static_cast<double>(low.energy[k]) + high.energy[k];
    largest = std::max({largest, low.largest[k], high.largest[k]});
  }
  // Converted values keep their order, so one beyond the stored range shows.
  if (largest > static_cast<float>(kShapeTemplateScale) || !(energy > kEpsilon)) {
    return std::nullopt;
  }
  const double norm = std::sqrt(energy);
  dot_sum /= norm, cross_sum /= norm;
  // cos θ·dot + sin θ·cross at its best θ is the length of (dot, cross)
  // while that θ lies within ±20°; beyond, the nearer bound is best.
  const double turned = dot_sum > 0 && std::fabs(cross_sum) <= kTanMaxRotation * dot_sum
                            ? std::sqrt(dot_sum * dot_sum + cross_sum * cross_sum)
                            : kCosMaxRotation * dot_sum + kSinMaxRotation * std::fabs(cross_sum);
  return std::clamp(turned, -1.0, 1.0);
}

double similarity_of_cosine(double cosine) {
  if (cosine >= kPerfectCosine) return 1;
  return std::clamp(1 - std::acos(cosine) / kQuarterTurn, 0.0, 1.0);
}

bool is_shape_like(std::span<const Point> sample) {
  if (!usable_energy(sample)) return false;
  const Box box = bounding_box(sample);
  const double w = std::hypot(box.width(), box.height());
  if (is_straight_line(sample, w)) return false;
  const Vertices vertices = polyline_vertices(sample, kSimplifyTolerance * w);
  if (vertices.count > kMaxPolylineVertices) return true;
  if (has_bent_arc(sample, vertices.kept())) return true;
  return has_lattice_detail(sample, w);
}

bool is_usable_figure(std::span<const Point> points) {
  return usable_energy(points).has_value();
}

ShapeLimits shape_limits_of(std::span<const Point> sample) {
  return {is_shape_like(sample) ? kShapeAcceptCurved : kShapeAcceptStraight, kShapeMargin};
}

}  // namespace tw::recognition
