// Comparisons of whole gesture patterns: the equality that the library,
// the normalisation and the schema version rely on.
#pragma once

#include <span>

#include "core/config/config/step.h"

namespace tw::library {

// Same length and, pair by pair, the same kind and parameters: press by key
// class and button, code or notches; trace by points; shape by templates;
// edge by mask; wheel by axis; long press by kind alone.
bool patterns_equal(std::span<const config::Step> a, std::span<const config::Step> b);

// True when some step of `pattern` equals `step` by that rule.
bool pattern_contains(std::span<const config::Step> pattern, const config::Step& step);

}  // namespace tw::library
