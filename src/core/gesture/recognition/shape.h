// Shape samples and the stored template form, their similarity, the test
// that tells a curved figure from a polyline, and the acceptance limits.
// This is the one shape implementation; choosing among bindings is in
// shape_choice.h, the settings operations in operations.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

inline constexpr std::size_t kShapeSamplePoints = 64;
inline constexpr std::size_t kShapeTemplateValues = 2 * kShapeSamplePoints;
inline constexpr std::int32_t kShapeTemplateScale = 1000;  // stored units per sample unit

// Acceptance limits: curved figures are accepted from a lower score.
inline constexpr double kShapeAcceptCurved = 0.687;
inline constexpr double kShapeAcceptStraight = 0.801;
inline constexpr double kShapeMargin = 0.04;  // required lead over the runner-up

// 64 points evenly spaced along the stroke, centroid (0, 0), larger side of
// the bounding box 1.
using ShapeSample = std::array<Point, kShapeSamplePoints>;

struct ShapeLimits {
  double accept = kShapeAcceptStraight;
  double margin = kShapeMargin;
};

// Resamples, centres and scales a stroke. None for fewer than two points, a
// non-finite coordinate, a path shorter than 1 pixel, or no extent.
std::optional<ShapeSample> make_shape_sample(std::span<const Point> points);

// The stored form: 128 integers x0, y0, …, each coordinate times 1000,
// rounded halves away from zero and saturated.
std::vector<std::int32_t> sample_to_template(const ShapeSample& sample);

// True for exactly 128 values, all within -1000..1000.
bool is_valid_template(std::span<const std::int32_t> values);

// A valid template divided by 1000 per coordinate; none when invalid.
std::optional<ShapeSample> template_points(std::span<const std::int32_t> values);
// The valid templates of a shape step's list, in order; invalid ones dropped.
std::vector<ShapeSample> template_points(std::span<const std::vector<std::int32_t>> templates);

// True for 64 finite points whose energy (sum of x² + y²) is finite and
// above 2^-52: the figures that the similarity can compare.
bool is_usable_figure(std::span<const Point> points);

// Cosine similarity of two 64-point figures after the best rotation within
// ±20°, mapped to [0, 1] by angle (90° or more gives 0). 0 when either list
// is not 64 finite points with a finite energy above 2^-52.
double shape_similarity(std::span<const Point> a, std::span<const Point> b);

// The same similarity of a sample with a stored template taken as raw
// integers (the engine's form; scale does not matter). 0 for an invalid
// template.
double template_similarity(std::span<const Point> sample, std::span<const std::int32_t> values);

// A usable figure prepared once for scoring against many templates: its
// energy, and its points divided by the root of the energy in single
// precision, also turned by 90° (for the quick estimate). Borrows the points.
struct PreparedFigure {
  std::span<const Point> points;
  double energy = 0;
  std::array<float, kShapeTemplateValues> unit{};         // x0, y0, …
  std::array<float, kShapeTemplateValues> unit_turned{};  // -y0, x0, …
};
// None when `points` is not a usable figure.
std::optional<PreparedFigure> prepare_figure(std::span<const Point> points);
double template_similarity(const PreparedFigure& sample, std::span<const std::int32_t> values);

// The cosine after the best turn within ±20° that template_similarity is made
// of, estimated in single precision in one pass without trigonometry: within
// kCosineEstimateError of the exact one. None for a template that scores 0
// (invalid, or only zeros). For ranking many templates; the exact similarity
// has the last word.
std::optional<double> estimated_cosine(const PreparedFigure& sample,
                                       std::span<const std::int32_t> values);
inline constexpr double kCosineEstimateError = 1e-4;

// The similarity that a cosine after the best turn gives: 1 from
// 0.99999999999999, else 1 - angle / 90°, at least 0. Never decreases as
// the cosine grows.
double similarity_of_cosine(double cosine);

// True when the sample is a curved figure rather than a straight line or a
// polyline of few long pieces; false for an unusable sample.
bool is_shape_like(std::span<const Point> sample);

// The acceptance limit of a stroke's sample: 0.687 when curved, else 0.801.
ShapeLimits shape_limits_of(std::span<const Point> sample);

}  // namespace tw::recognition
