// The tool's binding lookup: a stroke drawn with the right button, matched
// against the bindings of the scopes active for a target, as the engine
// would at release.
#pragma once

#include <optional>
#include <string>

#include "core/config/config/config.h"
#include "core/base/json/writer.h"
#include "stroke_lines.h"

namespace tw::tools {

// The window under the stroke: the desktop, or a program by path.
struct MatchTarget {
  bool desktop = false;
  std::optional<std::string> program_path;
};

// Writes the member "binding": `{"name", "scope"}` (the binding's name and
// its scope's id) of the binding that [press right, trace] chooses for
// `stroke` at `target`, or null when none matches.
void write_binding_match(json::Writer& out, const config::Config& config, const MatchTarget& target,
                         const StrokeLine& stroke, double cell);

}  // namespace tw::tools
