// The second half of the other tool's import: the ticked items of an
// analysed plan merged into a configuration, or put in place of its
// scopes and library. Nothing is written to disk here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/config/config/config.h"
#include "core/config/strokesplus/plan.h"

namespace tw::strokesplus {

enum class ImportMode : std::uint8_t {
  kReplace = 0,  // drop the library, every scope but the global ones and their bindings first
  kMerge = 1,    // keep everything
};

// A copy of `config` with the items of `plan` whose ids are in `selected`
// added, then normalised as a loaded configuration is. Bindings that repeat
// an enabled trigger of their scope, or that the analysis wants reviewed,
// arrive disabled with `review_suffix` appended to their name. Ids the plan
// does not hold, items without a binding and unsupported items are passed
// over.
config::Config sp_apply(const config::Config& config, const Plan& plan,
                        std::span<const std::string> selected, ImportMode mode,
                        std::string_view review_suffix);

// The scope name of a program: `exe` without every trailing ".exe", then
// without every trailing ".EXE".
std::string program_scope_name(std::string_view exe);

}  // namespace tw::strokesplus
