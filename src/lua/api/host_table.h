// The global table `tw`: its 27 functions, each a thin adapter from Lua
// values to one host operation and back, then what the host's extend_api
// adds. Each function holds its own counted reference to the host.
#pragma once

#include <memory>

#include <lua.hpp>

#include "core/base/error/error.h"
#include "lua/host/lua_host.h"

namespace tw::lua {

// Builds `tw` in `state` and lets the host extend it; the host's error
// otherwise. Lua errors (memory) are raised: call it in protected mode.
[[nodiscard]] Result<void> register_lua_api(lua_State* state, const std::shared_ptr<LuaHost>& host);

}  // namespace tw::lua
