/*
 * Scores how far a stroke's grid steps are from a lattice template and picks a winner among
 * candidates. choose_candidate runs compare_template on each candidate, remembers the smallest
 * error and whether another one equals it, then accepts the winner outright when close or asks
 * is_regular_match when it is unique. Both comparisons read the template through segment_at, which
 * does no bounds check, so the caller must keep the index within the pattern.
 */
#include "core/gesture/recognition/trace_match.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/gesture/recognition/trace_pattern.h"

namespace tw::recognition {

namespace {

constexpr double kTieEpsilon = 2.220446049250313e-16;
constexpr double kRegularRatio = 0.23;
constexpr std::size_t kRegularMinSteps = 3;

// Segment i of a template, in 64 bits so that extreme coordinates cannot wrap.
struct Segment {
  std::int64_t x, y;
};
Segment segment_at(std::span<const std::int32_t> pattern, std::size_t i) {
  return {static_cast<std::int64_t>(pattern[2 * i + 2]) - pattern[2 * i],
          static_cast<std::int64_t>(pattern[2 * i + 3]) - pattern[2 * i + 1]};
}

// The segment in lattice steps, truncated toward zero; fits in 32 bits.
GridStep lattice_step(Segment s) {
  return {static_cast<std::int32_t>(s.x / kLatticeUnit),
          static_cast<std::int32_t>(s.y / kLatticeUnit)};
}

}  // namespace

TemplateComparison compare_template(std::span<const std::int32_t> pattern,
                                    std::span<const GridStep> steps) {
  const std::size_t n = steps.size();
  // The test for at least 4 values comes first because size / 2 - 1 is unsigned and would wrap for
  // an empty pattern.
  if (pattern.size() < 4 || pattern.size() % 2 != 0 || n == 0 || n != pattern.size() / 2 - 1) {
    return {};
  }
  double sum_t = 0;
  double sum_s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GridStep t = lattice_step(segment_at(pattern, i));
    if (classify_direction(t) != classify_direction(steps[i])) return {};
    sum_t += static_cast<double>(chebyshev_length(t));
    sum_s += static_cast<double>(chebyshev_length(steps[i]));
  }
  if (sum_t <= 0 || sum_s <= 0) return {};
  // For segments (2, 0), (0, 1) and steps (3, 0), (0, 3), scale is 3 / 6 = 0.5 and the error is |2
  // - 1.5| + |1 - 1.5| = 1.0.
  const double scale = sum_t / sum_s;
  double error = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GridStep t = lattice_step(segment_at(pattern, i));
    error += std::fabs(t.dx - scale * steps[i].dx) + std::fabs(t.dy - scale * steps[i].dy);
  }
  return {true, error};
}

MatchResult choose_candidate(std::span<const TraceCandidate> candidates) {
  bool any = false;
  bool tie = false;
  std::size_t best = 0;
  double best_error = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const TemplateComparison c = compare_template(candidates[i].pattern, candidates[i].steps);
    if (!c.matched) continue;
    if (!any) {
      any = true;
      best = i;
      best_error = c.error;
      tie = false;
    } else if (c.error < best_error - kTieEpsilon) {
      best = i;
      best_error = c.error;
      tie = false;
    } else if (std::fabs(c.error - best_error) <= kTieEpsilon) {
      // The earlier candidate stays best, but the tie bars it from the is_regular_match route
      // unless a later, clearly smaller error clears the flag.
      tie = true;
    }
  }
  if (!any) return {};
  MatchResult result{false, best, best_error, true};
  const TraceCandidate& c = candidates[best];
  result.found =
      best_error < kCloseMatchError || (!tie && is_regular_match(c.pattern, c.steps, best_error));
  return result;
}

bool is_regular_match(std::span<const std::int32_t> pattern, std::span<const GridStep> steps,
                      double error) {
  if (error <= kPlainAcceptError) return true;
  // Also makes steps.front() below valid.
  if (steps.size() < kRegularMinSteps) return false;
  const std::size_t points = pattern.size() / 2;
  for (std::size_t i = 0; i + 1 < points; ++i) {
    const Segment s = segment_at(pattern, i);
    // A unit segment spans 50 on its longer axis, so (50, 0) and (50, -50) pass while (100, 0)
    // rejects the template.
    if (std::max(std::llabs(s.x), std::llabs(s.y)) != kLatticeUnit) return false;
  }
  std::int64_t longest = 0;
  std::int64_t shortest = chebyshev_length(steps.front());
  for (const GridStep& s : steps) {
    longest = std::max(longest, chebyshev_length(s));
    shortest = std::min(shortest, chebyshev_length(s));
  }
  // With a longest step of 10 the limit is 2.3, so a shortest of 3 passes and 2 fails.
  return kRegularRatio * static_cast<double>(longest) <= static_cast<double>(shortest);
}

}  // namespace tw::recognition
