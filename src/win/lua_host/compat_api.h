// The names that scripts written for another gesture tool use: aliases and
// wrappers of `tw` entries, WG, the clipboard formats, the explorer folder,
// key toggling, and stubs for the .NET bridge that only log. The Windows
// host's extend_api.
#pragma once

#include <lua.hpp>

#include "core/base/error/error.h"

namespace tw::win {

// Adds the names to `state`, whose `tw` is at `tw_index`.
[[nodiscard]] Result<void> extend_compat_api(lua_State* state, int tw_index);

// Test hook: lets the next unsupported clipboard format log again.
void reset_unsupported_format_notice_for_testing();

}  // namespace tw::win
