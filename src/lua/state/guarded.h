// The entry of every function we give Lua. Lua's own errors unwind through
// it (the C++ build throws them); any exception of ours becomes a Lua error
// with its message, so nothing of ours crosses the interpreter.
#pragma once

#include <exception>
#include <string>

#include <lua.hpp>

namespace tw::lua {

template <int (*F)(lua_State*)>
int guarded(lua_State* state) {
  std::string message;
  try {
    return F(state);
  } catch (const std::exception& e) {
    message = e.what();
  }
  lua_pushlstring(state, message.data(), message.size());
  return lua_error(state);
}

}  // namespace tw::lua
