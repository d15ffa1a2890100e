// The recognition operations the settings program offers as commands:
// classify a stroke, make, compare and rate shape samples (recording a trace
// is trace_pattern_from_points). Decoding the command arguments belongs to
// the settings backend.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/gesture/recognition/geometry.h"
#include "core/gesture/recognition/shape.h"

namespace tw::recognition {

// The translation key of the one error these operations report.
inline constexpr std::string_view kShapeTooShortKey = "ui.shape.too_short";

// "shape" when the stroke has a sample and it is curved, else "trace".
std::string_view classify_stroke(std::span<const Point> points);

// The stroke's sample as a stored template of 128 integers; an
// kInvalidArgument error with the message "ui.shape.too_short" when no
// sample can be made.
[[nodiscard]] Result<std::vector<std::int32_t>> shape_sample(std::span<const Point> points);

// The similarity of two stored templates; 0 when either is invalid.
double shape_compare(std::span<const std::int32_t> a, std::span<const std::int32_t> b);

// The limits the recogniser applies to a stored sample; an invalid sample
// gets the straight-figure limit 0.801.
ShapeLimits shape_limits(std::span<const std::int32_t> sample);

}  // namespace tw::recognition
