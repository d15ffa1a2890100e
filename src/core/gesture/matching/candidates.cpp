#include "core/gesture/matching/candidates.h"

#include "core/gesture/matching/input_pattern.h"

namespace tw {

namespace {

// Walks a binding's pattern against the input; `StrokeStep` is the pattern
// step kind that faces the input's stroke. Returns that step, or nullptr
// when the binding does not fit or has no such pair (a second one excludes).
template <typename StrokeStep>
const StrokeStep* stroke_step_of(const config::Binding& binding,
                                 std::span<const config::Step> input) {
  if (binding.disabled || binding.pattern.size() != input.size()) return nullptr;
  const StrokeStep* found = nullptr;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto* stroke = std::get_if<StrokeStep>(&binding.pattern[i]);
    if (stroke && std::holds_alternative<config::TraceStep>(input[i])) {
      if (found) return nullptr;
      found = stroke;
    } else if (!step_equals(binding.pattern[i], input[i])) {
      return nullptr;
    }
  }
  return found;
}

}  // namespace

void collect_trace_candidates(std::span<const config::Binding> bindings,
                              std::span<const config::Step> input, std::vector<TraceBinding>& out) {
  out.clear();
  out.reserve(bindings.size());
  for (const config::Binding& binding : bindings) {
    if (const auto* trace = stroke_step_of<config::TraceStep>(binding, input)) {
      out.push_back({&binding, trace->points});
    }
  }
}

void collect_shape_candidates(std::span<const config::Binding> bindings,
                              std::span<const config::Step> input,
                              std::vector<recognition::ShapeCandidate>& out) {
  out.clear();
  out.reserve(bindings.size());
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    if (const auto* shape = stroke_step_of<config::ShapeStep>(bindings[i], input)) {
      out.push_back({i, shape->templates});
    }
  }
}

std::vector<TraceBinding> collect_trace_candidates(std::span<const config::Binding> bindings,
                                                   std::span<const config::Step> input) {
  std::vector<TraceBinding> out;
  collect_trace_candidates(bindings, input, out);
  return out;
}

std::vector<recognition::ShapeCandidate> collect_shape_candidates(
    std::span<const config::Binding> bindings, std::span<const config::Step> input) {
  std::vector<recognition::ShapeCandidate> out;
  collect_shape_candidates(bindings, input, out);
  return out;
}

}  // namespace tw
