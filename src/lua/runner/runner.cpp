#include "lua/runner/runner.h"

#include <utility>

#include "core/base/text/utf8.h"
#include "lua/api/host_table.h"
#include "lua/state/guarded.h"
#include "lua/state/script_state.h"

namespace tw::lua {

namespace {

constexpr const char* kChunkName = "=gesture_script";

struct Registration {
  const std::shared_ptr<LuaHost>* host;
  Result<void> result;
};

int register_entry(lua_State* state) {
  auto* reg = static_cast<Registration*>(lua_touserdata(state, 1));
  lua_pop(state, 1);
  reg->result = register_lua_api(state, *reg->host);
  return 0;
}

void push_text(lua_State* state, const std::string& text) {
  lua_pushlstring(state, text.data(), text.size());
}

// Finds the entry and calls it with the target; returns false (as its one
// result) when there is no entry function.
int call_entry(lua_State* state) {
  const auto* context = static_cast<const ScriptContext*>(lua_touserdata(state, 1));
  lua_settop(state, 0);
  if (lua_getglobal(state, "tw_action") != LUA_TFUNCTION) {
    lua_pop(state, 1);
    if (lua_getglobal(state, "wgAction") != LUA_TFUNCTION) {
      lua_pushboolean(state, 0);
      return 1;
    }
  }
  lua_createtable(state, 0, 2);
  lua_pushinteger(state, context->x);
  lua_setfield(state, -2, "x");
  lua_pushinteger(state, context->y);
  lua_setfield(state, -2, "y");
  lua_pushinteger(state, static_cast<lua_Integer>(context->hwnd));
  lua_pushinteger(state, context->pid);
  push_text(state, context->exe);
  push_text(state, context->win_name);
  push_text(state, context->target_mode);
  lua_call(state, 6, 0);
  lua_pushboolean(state, 1);
  return 1;
}

// Steps 3 to 7 on an open state; the report, or none.
std::optional<std::string> run_in(lua_State* state, std::string_view script,
                                  const ScriptContext& context,
                                  const std::shared_ptr<LuaHost>& host) {
  std::string error;
  Registration reg{&host, {}};
  lua_pushcfunction(state, guarded<register_entry>);
  lua_pushlightuserdata(state, &reg);
  if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
    const char* text = lua_tostring(state, -1);
    return std::string("TW API 注册失败: ") + (text != nullptr ? text : "");
  }
  if (!reg.result) return "TW API 注册失败: " + reg.result.error().message();

  const std::string_view code = text::strip_leading_boms(script);
  if (luaL_loadbufferx(state, code.data(), code.size(), kChunkName, "t") != LUA_OK) {
    const char* text = lua_tostring(state, -1);
    return std::string("脚本加载错误: ") + (text != nullptr ? text : "");
  }
  if (!protected_call(state, 0, 0, error)) return "脚本加载错误: " + error;

  lua_pushcfunction(state, call_entry);
  lua_pushlightuserdata(state, const_cast<ScriptContext*>(&context));
  if (!protected_call(state, 1, 1, error)) return "脚本执行错误: " + error;
  const bool found = lua_toboolean(state, -1) != 0;
  lua_pop(state, 1);
  if (!found) return "脚本缺少入口函数 tw_action";
  return std::nullopt;
}

}  // namespace

ScriptContext build_script_context(std::int32_t x, std::int32_t y, std::intptr_t hwnd,
                                   std::uint32_t pid, const vars::Variables& variables) {
  const auto value = [&variables](std::string_view name) {
    const auto it = variables.find(name);
    return it != variables.end() ? it->second : std::string();
  };
  return {value("TW_EXE"), value("TW_WIN_NAME"), value("TW_TARGET_MODE"), x, y, hwnd, pid};
}

bool run_lua_script(std::string_view script, const ScriptContext& context,
                    std::shared_ptr<LuaHost> host) {
  std::optional<std::string> report;
  {
    auto state = ScriptState::open();
    if (!state) return false;
    report = run_in(state->get(), script, context, host);
    if (report) host->log(*report);
  }
  // The state, and with it every function's reference, is gone; ours goes last.
  host.reset();
  return !report;
}

}  // namespace tw::lua
