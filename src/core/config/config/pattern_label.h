// The short display text of a gesture in the cheat sheet and other panels:
// its name, else what a step describer makes of its pattern, else the
// translated "draw a shape" text.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/config/config/step.h"

namespace tw::config {

// Describes a pattern of button, key, wheel and long-press steps in words, or
// gives nothing when it cannot. The cheat sheet supplies it, so this unit
// does not depend on the cheat-sheet model.
using StepDescriber = std::function<std::optional<std::string>(std::span<const Step>)>;

// `name` when not empty; else the describer's text (an empty describer, or
// one giving nothing, passes); else the text of "ui.pattern.draw_shape" in the
// active language, or that key when no table has it.
std::string pattern_label(std::string_view name, std::span<const Step> pattern,
                          const StepDescriber& describer);

}  // namespace tw::config
