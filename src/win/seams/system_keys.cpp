/*
 * Answers with the same kUnsupported error for any key and step.
 */
#include "win/seams/system_keys.h"

namespace tw::win {

Result<void> run_system_key(std::string_view, std::optional<std::uint32_t>) {
  return fail(ErrorCode::kUnsupported, "System keys are not available in this build");
}

}  // namespace tw::win
