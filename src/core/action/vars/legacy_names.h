// Rewrites the variable names of the legacy configuration format ({WG_…} and
// %WG_…%) into the current %TW_…% references. The one place that does so:
// configuration readers, normalisation and the legacy importer all call it.
#pragma once

#include <string>
#include <string_view>

namespace tw::vars {

// Returns `text` with each legacy name, written {OLD} or %OLD%, replaced by
// %NEW%, row by row in the legacy table's order. Other text is unchanged.
std::string migrate_legacy_variables(std::string_view text);

}  // namespace tw::vars
