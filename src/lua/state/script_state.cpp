#include "lua/state/script_state.h"

#include <cstdlib>
#include <utility>

namespace tw::lua {

struct ScriptState::Budget {
  std::size_t used = 0;
  std::size_t limit = 0;
};

namespace {

// lua_Alloc over malloc that keeps the budget: a block that would take the
// total past the limit is refused, which Lua raises as a memory error.
void* counting_alloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
  auto* budget = static_cast<ScriptState::Budget*>(ud);
  // Without a block, osize tells the kind of object, not a size.
  const std::size_t old = ptr != nullptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    budget->used -= old;
    return nullptr;
  }
  if (nsize > old && nsize - old > budget->limit - budget->used) return nullptr;
  void* block = std::realloc(ptr, nsize);
  if (block == nullptr) return nullptr;
  budget->used = budget->used - old + nsize;
  return block;
}

int loadlib_disabled(lua_State* state) {
  return luaL_error(state, "%s", kLoadlibDisabled);
}

// In place of the searchers of native and all-in-one modules: the reason
// require lists among the places it looked.
int native_searcher(lua_State* state) {
  lua_pushfstring(state, "\n\t%s", kNativeModulesDisabled);
  return 1;
}

int open_libraries(lua_State* state) {
  static constexpr luaL_Reg kLibraries[] = {
      {LUA_GNAME, luaopen_base},          {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_TABLIBNAME, luaopen_table},    {LUA_IOLIBNAME, luaopen_io},
      {LUA_OSLIBNAME, luaopen_os},        {LUA_STRLIBNAME, luaopen_string},
      {LUA_UTF8LIBNAME, luaopen_utf8},    {LUA_MATHLIBNAME, luaopen_math},
      {LUA_LOADLIBNAME, luaopen_package},
  };
  for (const luaL_Reg& lib : kLibraries) {
    luaL_requiref(state, lib.name, lib.func, 1);
    lua_pop(state, 1);
  }
  lua_getglobal(state, LUA_LOADLIBNAME);
  lua_pushcfunction(state, loadlib_disabled);
  lua_setfield(state, -2, "loadlib");
  // The preload and Lua searchers stay; they hold the package table themselves.
  lua_getfield(state, -1, "searchers");
  lua_createtable(state, 3, 0);
  for (int i = 1; i <= 2; ++i) {
    lua_rawgeti(state, -2, i);
    lua_rawseti(state, -2, i);
  }
  lua_pushcfunction(state, native_searcher);
  lua_rawseti(state, -2, 3);
  lua_setfield(state, -3, "searchers");
  lua_pop(state, 2);
  return 0;
}

// Adds a traceback to a message raised by running code.
int message_handler(lua_State* state) {
  const char* message = lua_tostring(state, 1);
  if (message == nullptr) {
    if (luaL_callmeta(state, 1, "__tostring") && lua_type(state, -1) == LUA_TSTRING) return 1;
    message = lua_pushfstring(state, "(error object is a %s value)", luaL_typename(state, 1));
  }
  luaL_traceback(state, state, message, 1);
  return 1;
}

}  // namespace

ScriptState::ScriptState(std::unique_ptr<Budget> budget, lua_State* state)
    : budget_(std::move(budget)), state_(state) {}

ScriptState::ScriptState(ScriptState&& other) noexcept
    : budget_(std::move(other.budget_)), state_(std::exchange(other.state_, nullptr)) {}

ScriptState::~ScriptState() {
  if (state_ == nullptr) return;
  lua_gc(state_, LUA_GCCOLLECT);
  lua_close(state_);
}

std::size_t ScriptState::used() const {
  return budget_->used;
}

std::optional<ScriptState> ScriptState::open(std::size_t limit) {
  auto budget = std::make_unique<Budget>(Budget{0, limit});
  lua_State* state = lua_newstate(counting_alloc, budget.get());
  if (state == nullptr) return std::nullopt;
  ScriptState script(std::move(budget), state);
  lua_pushcfunction(state, open_libraries);
  if (lua_pcall(state, 0, 0, 0) != LUA_OK) return std::nullopt;
  return script;
}

bool protected_call(lua_State* state, int args, int results, std::string& error) {
  const int function = lua_gettop(state) - args;
  lua_pushcfunction(state, message_handler);
  lua_insert(state, function);
  const int status = lua_pcall(state, args, results, function);
  lua_remove(state, function);
  if (status == LUA_OK) return true;
  const char* text = lua_tostring(state, -1);
  error = text != nullptr ? text : "(error object is not a string)";
  lua_pop(state, 1);
  return false;
}

}  // namespace tw::lua
