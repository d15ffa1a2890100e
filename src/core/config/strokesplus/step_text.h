// The steps of an action of the other tool written as text the user reads
// when reviewing an import: one line per step, "Method(name=value, …)".
#pragma once

#include <string>
#include <vector>

#include "core/config/strokesplus/raw.h"

namespace tw::strokesplus {

// One text per parameter, in list order: its name, "=", and its value as
// compact JSON (no spaces, non-ASCII as is, floats like "1.0"). Empty when
// the step has no parameter list.
std::vector<std::string> step_parameter_texts(const RawStep& step);

// "// " for an inactive step, the method, then the parameter texts joined
// by ", " in parentheses: `// Send(keys="a", count=2)`, `Name()`.
std::string step_listing_line(const RawStep& step);

}  // namespace tw::strokesplus
