// Comparing a trace pattern (the template) with a stroke's grid steps, and
// choosing the best of several candidates. Building the candidates from a
// scope's bindings belongs to the binding matcher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/gesture/recognition/geometry.h"

namespace tw::recognition {

// Below this error a match is close and wins even when tied.
inline constexpr double kCloseMatchError = 0.25;
// Up to this error a unique best match is accepted as it is.
inline constexpr double kPlainAcceptError = 1.25;

struct TemplateComparison {
  bool matched = false;
  double error = 0;  // lattice units; meaningful only when matched
};

// A template and the steps to compare it with, both borrowed for one choice.
struct TraceCandidate {
  std::span<const std::int32_t> pattern;
  std::span<const GridStep> steps;
};

// `index` and `error` describe the best matching candidate whenever one
// matched (`matched`); `found` says whether the choice accepts it.
struct MatchResult {
  bool found = false;
  std::size_t index = 0;  // position of the best candidate
  double error = 0;
  bool matched = false;
};

// Matches when the template is well formed (even, at least 4 integers), has
// one segment per step, and every segment has the step's direction; the
// error sums the per-axis differences after scaling the steps to the
// template's total length. Allocates nothing.
TemplateComparison compare_template(std::span<const std::int32_t> pattern,
                                    std::span<const GridStep> steps);

// The candidate with the smallest error: found when that error is close,
// or when it is unique and `is_regular_match` accepts it.
MatchResult choose_candidate(std::span<const TraceCandidate> candidates);

// Accepts a match that is not close: an error up to 1.25, or a template of
// unit segments drawn with at least 3 steps none shorter than 0.23 times the
// longest.
bool is_regular_match(std::span<const std::int32_t> pattern, std::span<const GridStep> steps,
                      double error);

}  // namespace tw::recognition
