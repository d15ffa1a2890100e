// Running one script from start to end: a fresh state with `tw`, the
// script's top-level code, then its entry function tw_action (or wgAction)
// called once with the target. Every failure is one report through the
// host's log; the state never outlives the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/action/vars/expand.h"
#include "lua/host/lua_host.h"

namespace tw::lua {

// The target as the entry function receives it.
struct ScriptContext {
  std::string exe;
  std::string win_name;
  std::string target_mode;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::intptr_t hwnd = 0;
  std::uint32_t pid = 0;
};

// The context of a Lua action: TW_EXE, TW_WIN_NAME and TW_TARGET_MODE of
// its variables (empty when missing) and the numbers as given.
ScriptContext build_script_context(std::int32_t x, std::int32_t y, std::intptr_t hwnd,
                                   std::uint32_t pid, const vars::Variables& variables);

// Runs `script` (UTF-8) on the calling thread until its entry returns or
// the run fails; true when it ended without a report.
bool run_lua_script(std::string_view script, const ScriptContext& context,
                    std::shared_ptr<LuaHost> host);

}  // namespace tw::lua
