// The bindings of one scope that could match an input pattern's stroke: as
// trace templates or as shape templates. Scoring them is recognition's job.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/config/config/binding.h"
#include "core/gesture/recognition/shape_choice.h"

namespace tw {

// A binding whose pattern fits the input with its `trace` step facing the
// input's stroke; `points` is that step's template, borrowed from it.
struct TraceBinding {
  const config::Binding* binding = nullptr;
  std::span<const std::int32_t> points;
};

// Returns, in order, the enabled bindings of as many steps as `input` whose
// one `trace` step faces the input's `trace` step and whose other steps
// satisfy `step_equals`.
std::vector<TraceBinding> collect_trace_candidates(std::span<const config::Binding> bindings,
                                                   std::span<const config::Step> input);

// The same walk for a `shape` step facing the input's stroke; each candidate
// names the binding by its position in `bindings`.
std::vector<recognition::ShapeCandidate> collect_shape_candidates(
    std::span<const config::Binding> bindings, std::span<const config::Step> input);

// Forms of the two that fill a caller's list (cleared first), so a caller
// matching many scopes reuses one buffer.
void collect_trace_candidates(std::span<const config::Binding> bindings,
                              std::span<const config::Step> input, std::vector<TraceBinding>& out);
void collect_shape_candidates(std::span<const config::Binding> bindings,
                              std::span<const config::Step> input,
                              std::vector<recognition::ShapeCandidate>& out);

}  // namespace tw
