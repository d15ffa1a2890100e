/*
 * Each operation first turns its input into a ShapeSample, from raw points or from stored
 * integers, and gives a fixed answer or an error when there is none; the judging is left to the
 * shape functions.
 */
#include "core/gesture/recognition/operations.h"

#include <optional>
#include <string>

namespace tw::recognition {

std::string_view classify_stroke(std::span<const Point> points) {
  const std::optional<ShapeSample> sample = make_shape_sample(points);
  return sample && is_shape_like(*sample) ? "shape" : "trace";
}

Result<std::vector<std::int32_t>> shape_sample(std::span<const Point> points) {
  const std::optional<ShapeSample> sample = make_shape_sample(points);
  if (!sample) return fail(ErrorCode::kInvalidArgument, std::string(kShapeTooShortKey));
  return sample_to_template(*sample);
}

double shape_compare(std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  const std::optional<ShapeSample> pa = template_points(a);
  const std::optional<ShapeSample> pb = template_points(b);
  // A 0 can also come from two valid but unlike templates, so it does not prove one invalid.
  return pa && pb ? shape_similarity(*pa, *pb) : 0;
}

ShapeLimits shape_limits(std::span<const std::int32_t> sample) {
  const std::optional<ShapeSample> points = template_points(sample);
  return points ? shape_limits_of(*points) : ShapeLimits{};
}

}  // namespace tw::recognition
