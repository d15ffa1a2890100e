// The Windows host of scripts: the 25 operations over the system and the
// engine host's services, stateless so that any number of script threads
// share it, and the thread a Lua action's script runs on.
#pragma once

#include <memory>
#include <string>

#include "lua/host/lua_host.h"
#include "lua/runner/runner.h"

namespace tw::win {

// A fresh handle to the Windows host, one per run.
std::shared_ptr<lua::LuaHost> make_lua_host();

// Runs `script` for `context` on a thread of its own, not waited for.
void start_lua_action(std::string script, lua::ScriptContext context);

}  // namespace tw::win
