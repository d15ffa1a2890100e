// The pending-version rule: which found release, if any, to offer the user.
// Used by the update thread for the tray and by the settings program's hint.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/shell/update/update_state.h"
#include "core/version.h"

namespace tw::update {

// `latest`, text unchanged, when it parses as a version (version_text.h), is
// greater than `running` (or `running` does not parse), and differs byte for
// byte from `ignored`; otherwise nothing.
std::optional<std::string> pending_update_version(const UpdateState& state,
                                                  std::string_view running = kProgramVersion);

}  // namespace tw::update
