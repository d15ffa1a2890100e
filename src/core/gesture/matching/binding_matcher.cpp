#include "core/gesture/matching/binding_matcher.h"

#include <algorithm>

#include "core/gesture/matching/candidates.h"
#include "core/gesture/matching/input_pattern.h"
#include "core/gesture/recognition/shape.h"
#include "core/gesture/recognition/shape_choice.h"
#include "core/gesture/recognition/trace_match.h"

namespace tw {

namespace {

using recognition::GridStep;

bool matches_exactly(const config::Binding& binding, std::span<const config::Step> input) {
  return !binding.disabled && std::ranges::equal(binding.pattern, input, step_equals);
}

const config::Binding* last_exact_match(const config::Scope& scope,
                                        std::span<const config::Step> input) {
  auto it =
      std::ranges::find_if(scope.bindings.rbegin(), scope.bindings.rend(),
                           [&](const config::Binding& b) { return matches_exactly(b, input); });
  return it == scope.bindings.rend() ? nullptr : &*it;
}

// The trace candidates worth comparing: one template point more than the
// stroke has steps.
void trace_candidates_for(std::span<const TraceBinding> bindings, std::span<const GridStep> steps,
                          std::vector<recognition::TraceCandidate>& candidates,
                          std::vector<const config::Binding*>& owners) {
  candidates.clear();
  owners.clear();
  if (steps.empty()) return;
  candidates.reserve(bindings.size());
  owners.reserve(bindings.size());
  for (const TraceBinding& b : bindings) {
    if (b.points.size() != 2 * (steps.size() + 1)) continue;
    candidates.push_back({b.points, steps});
    owners.push_back(b.binding);
  }
}

}  // namespace

std::optional<MatchOutcome> match_bindings(
    std::span<const config::Scope* const> scopes, std::span<const config::Step> input,
    std::span<const GridStep> steps, std::optional<std::span<const recognition::Point>> points) {
  // An empty input would match every empty pattern; it describes no gesture.
  if (input.empty()) return std::nullopt;
  std::vector<TraceBinding> trace_bindings;
  std::vector<recognition::TraceCandidate> candidates;
  std::vector<const config::Binding*> owners;
  std::vector<recognition::ShapeCandidate> shapes;
  std::optional<recognition::ShapeSample> sample;
  bool sample_made = false;

  for (const config::Scope* scope : scopes) {
    if (const config::Binding* exact = last_exact_match(*scope, input)) {
      return MatchOutcome{exact, scope};
    }

    collect_trace_candidates(scope->bindings, input, trace_bindings);
    trace_candidates_for(trace_bindings, steps, candidates, owners);
    const recognition::MatchResult trace = recognition::choose_candidate(candidates);
    if (trace.found && trace.error < recognition::kCloseMatchError) {
      return MatchOutcome{owners[trace.index], scope};
    }

    if (points) {
      collect_shape_candidates(scope->bindings, input, shapes);
      // The sample costs a pass over every point: only for a scope with shapes.
      if (!shapes.empty() && !sample_made) {
        sample = recognition::make_shape_sample(*points);
        sample_made = true;
      }
      if (sample && !shapes.empty()) {
        const recognition::ShapeChoice shape = recognition::choose_shape(*sample, shapes);
        if (shape.found) return MatchOutcome{&scope->bindings[shape.position], scope};
      }
    }

    if (trace.found) return MatchOutcome{owners[trace.index], scope};
  }
  return std::nullopt;
}

const config::Binding* rematch_by_corners(std::span<const config::Scope* const> scopes,
                                          std::span<const std::vector<config::Step>> alternatives,
                                          std::span<const GridStep> steps,
                                          std::span<const GridStep> corner_steps) {
  std::vector<TraceBinding> trace_bindings;
  std::vector<const config::Binding*> whitelist;
  for (const std::vector<config::Step>& input : alternatives) {
    for (const config::Scope* scope : scopes) {
      collect_trace_candidates(scope->bindings, input, trace_bindings);
      for (const TraceBinding& b : trace_bindings) {
        if (recognition::compare_template(b.points, steps).matched) whitelist.push_back(b.binding);
      }
    }
  }
  if (corner_steps.empty()) return nullptr;

  for (const std::vector<config::Step>& input : alternatives) {
    for (const config::Scope* scope : scopes) {
      collect_trace_candidates(scope->bindings, input, trace_bindings);
      const config::Binding* accepted = nullptr;
      for (const TraceBinding& b : trace_bindings) {
        const recognition::TemplateComparison c =
            recognition::compare_template(b.points, corner_steps);
        if (!c.matched || !recognition::is_regular_match(b.points, corner_steps, c.error)) {
          continue;
        }
        // Two gestures fitting the corners equally well: guessing could fire the wrong one.
        if (accepted && accepted != b.binding) return nullptr;
        accepted = b.binding;
      }
      if (!accepted) continue;
      const bool allowed =
          whitelist.empty() || std::ranges::find(whitelist, accepted) != whitelist.end();
      return allowed ? accepted : nullptr;
    }
  }
  return nullptr;
}

}  // namespace tw
