// Choosing the binding to fire for an input pattern among the active
// scopes, and the corner-step retry for a stroke that matched nothing.
// Template scoring is recognition's; which scopes are active is scopes'.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/config/config/scope.h"
#include "core/gesture/recognition/geometry.h"

namespace tw {

// The binding to fire and the scope that holds it, both borrowed.
struct MatchOutcome {
  const config::Binding* binding = nullptr;
  const config::Scope* scope = nullptr;

  friend bool operator==(const MatchOutcome&, const MatchOutcome&) = default;
};

// Walks `scopes` in order; in each, an exact match (the last of several)
// wins, then a close trace match, then a shape match when `points` are
// given, then an accepted but not close trace match. `steps` are the
// stroke's simplified grid steps; its shape sample is made at most once.
// Nothing when no scope matches, or for an empty input.
std::optional<MatchOutcome> match_bindings(
    std::span<const config::Scope* const> scopes, std::span<const config::Step> input,
    std::span<const recognition::GridStep> steps,
    std::optional<std::span<const recognition::Point>> points);

// Retries a stroke with its corner steps over every alternative input
// pattern (outer) and scope (inner). The first scope with an accepted
// binding decides; two different ones there give nothing. When some
// template already fit the quantised `steps`, the result must be one of
// those bindings.
const config::Binding* rematch_by_corners(std::span<const config::Scope* const> scopes,
                                          std::span<const std::vector<config::Step>> alternatives,
                                          std::span<const recognition::GridStep> steps,
                                          std::span<const recognition::GridStep> corner_steps);

}  // namespace tw
