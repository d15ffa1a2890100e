/*
 * Finds the active scopes for the target, turns the stroke into grid steps, and asks the binding
 * matcher which binding the two select, writing the answer as one JSON member.
 */
#include "binding_match.h"

#include <vector>

#include "core/gesture/matching/binding_matcher.h"
#include "core/gesture/matching/input_pattern.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/scopes/active_scopes.h"

namespace tw::tools {

void write_binding_match(json::Writer& out, const config::Config& config, const MatchTarget& target,
                         const StrokeLine& stroke, double cell) {
  // This input describes the button press; the drawn path reaches the matcher separately, as grid
  // steps and raw points.
  const std::vector<config::Step> input =
      build_input_pattern(config::MouseKey{config::MouseButton::kRight}, {}, true, 0);
  const ActiveScopes scopes = active_scopes(config, target.desktop, target.program_path);
  const std::vector<recognition::GridStep> steps = recognition::stroke_steps(stroke.points, cell);
  const std::optional<MatchOutcome> outcome =
      match_bindings(scopes, input, steps, std::span<const recognition::Point>(stroke.points));

  // The key comes before the test, so both outcomes complete the member.
  out.key("binding");
  if (!outcome) {
    out.null();
    return;
  }
  out.begin_object();
  out.key("name");
  out.string(outcome->binding->name);
  out.key("scope");
  out.string(outcome->scope->id);
  out.end_object();
}

}  // namespace tw::tools
